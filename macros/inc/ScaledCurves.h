// The stored functions of a histogram that DrawFList scales, drawn at the
// histogram's scale.
//
// Scaling a histogram leaves its functions as they were fitted: drawn with
// it, a curve would miss its points by the factor. Neither the function nor
// the histogram's list of functions changes (they belong to the file); each
// function is kept from being drawn with its histogram (ROOT's TF1::kNotDraw)
// and a copy scaled by the histogram's whole factor (all calls together) is
// drawn in the pad instead.
#ifndef DRAWLIST_SCALEDCURVES_H
#define DRAWLIST_SCALEDCURVES_H

#include "Rtypes.h"

#include <vector>

class TF1;
class TH1;

namespace DrawListLib {

/// Takes note that `h` has just been scaled by `factor` (1 when it was not)
/// and returns, for each 1-D function of its list drawn with it, a new scaled
/// copy in the function's style, to be drawn over the pad ("same") after the
/// histogram. Functions a user keeps from being drawn (a fit with option "0")
/// stay undrawn. The copies belong to no list; kCanDelete hands them to the pad.
std::vector<TF1 *> ScaleCurves(TH1 *h, Double_t factor);

/// A copy of `h` without its functions, in no directory, for the pad to show
/// in its place when ScaleCurves gave curves; the caller owns it.
TH1 *CopyWithoutCurves(TH1 *h);

} // namespace DrawListLib

#endif
