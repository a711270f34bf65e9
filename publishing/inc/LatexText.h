// ROOT's TLatex markup of titles ("Track #eta", "p_{T}^{2}", "#frac{a}{b}")
// as a person reads it on a page: Greek letters and symbols as their
// characters, sub- and superscripts as such, the markup itself gone.
#ifndef DRAWLIST_LATEXTEXT_H
#define DRAWLIST_LATEXTEXT_H

#include "TString.h"

namespace DrawListLib {

/// HTML (every text escaped): sub- and superscripts in <sub> and <sup>.
TString LatexHtml(const char *latex);

/// Plain text for attributes and tooltips: sub- and superscripts in
/// Unicode's sub- and superscript characters where all have one, else
/// written "_(...)" and "^(...)".
TString LatexText(const char *latex);

} // namespace DrawListLib

#endif
