// The caption under an enlarged pad: what its histograms hold, the fits they
// carry, and, when the caller gives them, the rows of a file comparison.
// Everything is read on the side: no object of the pad changes, and nothing
// is printed.
#ifndef DRAWLIST_PADCAPTION_H
#define DRAWLIST_PADCAPTION_H

#include "PublishExtras.h"

#include "TString.h"

#include <vector>

class TH1;
class TVirtualPad;

namespace DrawListLib {

/// A sub-pad named with this ending shows a view computed from its
/// neighbours' histograms (ratios, pulls): captions list none of its own.
constexpr const char *kDerivedPadSuffix = "_derived";

/// The histograms a pad shows, in drawing order: its own, those of its
/// stacks, then those of its sub-pads but derived ones.
std::vector<TH1 *> HistogramsOf(TVirtualPad *pad);

/// The caption as HTML (every text escaped); empty when the pad holds no
/// histogram. `files` (may be empty) becomes the table of the files compared.
TString PadCaptionHtml(TVirtualPad *pad, const std::vector<TFileRow> &files = {});

} // namespace DrawListLib

#endif
