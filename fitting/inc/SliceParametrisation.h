// The slice parametrisation of a 2-D histogram: its Y-slices are fitted
// (TH2::FitSlicesY), the slice means and widths are described by Chebyshev
// series of rising size until the fit probability exceeds 0.01, and the chosen
// functions are appended to Tcheb.out as parameter records. The pad then shows
// the colour map with the mean and width points over it.
#ifndef DRAWLIST_SLICEPARAMETRISATION_H
#define DRAWLIST_SLICEPARAMETRISATION_H

#include "ParameterRecord.h"

#include "Rtypes.h"
#include "TString.h"

#include <vector>

class TCanvas;
class TF1;
class TH1;
class TH2;

namespace DrawListLib {

/// The state one procedure call shares among all its pads: the parameter
/// buffer and the functions of the latest mean and width trials.
struct TSliceFitState {
   Double_t params[kParamsSize] = {};
   TF1 *fmu = nullptr;
   TF1 *fsigma = nullptr;
   /// NparMax is checked at the call's first slice step, and refused once.
   Int_t fNparChecked = 0; ///< 0 not yet, 1 accepted, -1 refused
};

/// Which procedure's slice step runs: DrawList's (name tag, functions named
/// "Tcheb_<ix>_<iy>", its record form) or DrawLaser's (no tag, "Tcheb", its form).
enum class ESliceVariant { kDrawList, kDrawLaser };

/// The number after "Innerp" (iy = 1) or, failing that, "Outerp" (iy = 2);
/// both 0 when the name carries neither token.
struct TSliceNameTag {
   Int_t ix = 0;
   Int_t iy = 0;
};
TSliceNameTag ReadNameTag(const TString &name);

/// True when NparMax fits the parameter buffer; otherwise ROOT's Error,
/// naming `procedure`, says that the call fits no slices.
Bool_t CheckNparMax(const char *procedure, Int_t NparMax);

/// The names under which TH2::FitSlicesY leaves its results for a histogram
/// named `name` (ROOT's Gaussian: "_0", "_1", "_2" and "_chi2" appended); it
/// deletes whatever the current directory holds under them first.
std::vector<TString> SliceOutputNames(const TString &name);

/// The whole slice step for one 2-D histogram, drawn into the current pad.
/// When NparMax is refused the slices are made and drawn but neither fitted
/// nor recorded.
void ParametriseSlices(ESliceVariant variant, TH2 *hist, TCanvas *c, Int_t iSlices, Int_t NparMax,
                       TSliceFitState &state);

} // namespace DrawListLib

#endif
