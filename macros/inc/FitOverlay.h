// The stored fit of a drawn histogram: the "%s_1" histogram of its name laid
// over it, with a legend of parameter 0 of each function fitted to it.
#ifndef DRAWLIST_FITOVERLAY_H
#define DRAWLIST_FITOVERLAY_H

#include "TString.h"

class TDirectory;
class TH1;

namespace DrawListLib {

/// Label forms of the legend entries, filled with parameter 0 and its error.
constexpr const char *kSlopeLabel = "SL = (%7.2f +/- %7.2f) x 10^-3";
constexpr const char *kDriftLabelDrawList = "DV = (%10.5f +/- %10.5f) cm/mksec";
constexpr const char *kDriftLabelDrawLaser = "DV = (%10.5f +/- %10.5f) cm/#mus";

/// Draws the overlay of `hist` found in `dir` into the current pad, with its
/// legend. An overlay that is not a histogram is left out.
void DrawFitOverlay(TDirectory *dir, const TH1 *hist, const char *labelFormat);

} // namespace DrawListLib

#endif
