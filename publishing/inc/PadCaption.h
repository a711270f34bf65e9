// The caption under an enlarged pad: what its histograms hold, the fits they
// carry, and, when the caller gives them, the rows of a file comparison.
// Everything is read on the side: no object of the pad changes, and nothing
// is printed.
#ifndef DRAWLIST_PADCAPTION_H
#define DRAWLIST_PADCAPTION_H

#include "PublishExtras.h"

#include "TString.h"

#include <vector>

class TVirtualPad;

namespace DrawListLib {

/// The caption as HTML (every text escaped); empty when the pad holds no
/// histogram. `files` (may be empty) becomes the table of the files compared.
TString PadCaptionHtml(TVirtualPad *pad, const std::vector<TFileRow> &files = {});

} // namespace DrawListLib

#endif
