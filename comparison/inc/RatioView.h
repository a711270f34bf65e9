// The ratio view of a comparison pad, drawn beside its enlarged view: each
// later file's histogram divided by the first file's, as the pad shows them.
#ifndef DRAWLIST_RATIOVIEW_H
#define DRAWLIST_RATIOVIEW_H

#include "TString.h"

#include <cstddef>
#include <string>
#include <vector>

class TH1;
class TVirtualPad;

namespace DrawListLib {
/// The ratio view of a comparison pad: a THStack, to be drawn "nostack", of
/// each later file's histogram divided by the first file's (both as the pad
/// shows them, scaled), with the errors of both, as ROOT JSON. Empty when no
/// histogram can be divided by the first (other binning, one file only).
/// A 1-D view's y range comes from the bins both files fill well, and a line
/// marks a ratio of 1. Longer than `maxBytes`, or of more than kLiveCells
/// bins (no bound for 0), the histograms' bins are merged alike before
/// dividing, and `coarser` says how.
/// One ratio with the histogram it was divided from.
struct TRatioOf {
   const TH1 *ratio, *histogram;
};

/// The y range of 1-D ratios to `first`: the ratios of the bins where both
/// files hold at least ten entries, and 1, with a tenth of the span as margin
/// (at least 0.02 on each side of 1), never below 0. False where no bin
/// holds enough in both files.
bool RatioRange(const std::vector<TRatioOf> &ratios, const TH1 *first, Double_t &low, Double_t &high);

std::string RatioJson(TVirtualPad *pad, size_t maxBytes = 0, TString *coarser = nullptr);

} // namespace DrawListLib

#endif
