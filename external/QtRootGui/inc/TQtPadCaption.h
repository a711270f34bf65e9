// The caption under an enlarged pad: what its histograms hold, the fits they
// carry, and, for a pad that overlays one histogram per file (a stack with a
// legend), how each file's histogram compares with the first file's.
// Everything is read or computed on the side: no object of the pad changes,
// and nothing is printed.
#ifndef TQtPadCaption_h
#define TQtPadCaption_h

#include "TString.h"

class TVirtualPad;

namespace QtRootGui {

/// Probabilities below this are flagged in the file comparison.
constexpr double kLowProbability = 0.01;

/// The caption as HTML (every text escaped); empty when the pad holds no histogram.
TString PadCaptionHtml(TVirtualPad *pad);

} // namespace QtRootGui

#endif
