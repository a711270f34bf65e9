// Coarser copies of histograms too large to draw live in a browser: bins
// merged by ROOT's own Rebin, Rebin2D or Rebin3D (profiles stay profiles),
// the original untouched. The published picture always shows every bin;
// only a page's live drawing is given such a copy.
#ifndef DRAWLIST_COARSECOPY_H
#define DRAWLIST_COARSECOPY_H

#include "Rtypes.h"
#include "TString.h"

#include <array>

class TH1;

namespace DrawListLib {

/// Bins a browser draws live within a few seconds, all histograms of a view
/// together: JSROOT draws a stack of maps as a lego plot, which costs by the
/// bin whatever the size of its data (bench/bench_pages.mjs).
constexpr Double_t kLiveCells = 100000;

/// Bins merged on each axis (x, y, z); 1: the axis as it is.
using TMergeFactors = std::array<Int_t, 3>;

/// How many bins to merge on each axis of `h` so that its bins become at
/// least `shrink` times fewer: the axis with the most bins left is merged
/// first, each factor a divisor of the axis's bins where one is near.
TMergeFactors MergeFactors(const TH1 *h, Double_t shrink);

/// A copy of `h` with the bins of `k` merged, in no directory, owned by the
/// caller; null for histograms ROOT cannot rebin (TH2Poly) or factors of 1.
TH1 *CoarseCopy(const TH1 *h, const TMergeFactors &k);

/// "every 4 x 4 bins of the 2000 x 2000 merged into one": what a copy leaves out, plain text.
TString MergeNote(const TH1 *h, const TMergeFactors &k);

} // namespace DrawListLib

#endif
