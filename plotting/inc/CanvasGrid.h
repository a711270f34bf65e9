// Laying a selection out on a canvas divided into nx columns by ny rows.
#ifndef DRAWLIST_CANVASGRID_H
#define DRAWLIST_CANVASGRID_H

#include "Rtypes.h"
#include "TString.h"

class TCanvas;
class TVirtualPad;

namespace DrawListLib {

/// Grids beyond these bounds are refused: a canvas of more pads is unreadable
/// and slow to paint, and such numbers are typing errors.
constexpr Int_t kMaxGridSide = 100;
constexpr Int_t kMaxGridPads = 1024;

/// With nx or ny 0, computes both from NF (ny = floor(sqrt(NF)), nx = ceil(NF/ny));
/// otherwise keeps them. Returns false, after ROOT's Error naming `procedure`,
/// for negative or oversized grids.
Bool_t SettleGrid(const char *procedure, Int_t NF, Int_t &nx, Int_t &ny);

/// Prints the grid line and makes the canvas `cTitle`, divided into nx x ny pads.
TCanvas *MakeGridCanvas(const TString &cTitle, Int_t NF, Int_t nx, Int_t ny);

/// Makes pad i+1 current; with `logz` also switches it to a logarithmic z scale.
/// Returns null, and changes nothing, when the grid has no pad i+1.
TVirtualPad *EnterPad(TCanvas *c, Int_t i, Bool_t logz = kTRUE);

/// Says with ROOT's Warning how many histograms found no pad.
void WarnUndrawn(const char *procedure, Int_t undrawn, Int_t nx, Int_t ny);

} // namespace DrawListLib

#endif
