// Laying a selection out on a canvas divided into nx columns by ny rows.
#ifndef DRAWLIST_CANVASGRID_H
#define DRAWLIST_CANVASGRID_H

#include "Rtypes.h"
#include "TString.h"

class TCanvas;
class TVirtualPad;

namespace DrawListLib {

/// A grid given whole is refused beyond this many pads. A pad of a grid,
/// divided and painted, costs about 3 kB (bench/bench_gridpads.C; a pad that
/// also draws a histogram about 44 kB more, bounded by the selection in
/// memory), so 100 000 pads take some 300 MB before a single histogram is
/// drawn: no real canvas comes near, and a larger grid is a typing error. A
/// computed grid is never refused: it holds a selection already in memory.
constexpr Long64_t kMaxGridPads = 100000;

/// ROOT's Divide makes every pad of a side with a margin of 0.01 up to this
/// many pads; from one more on, where a cell is narrower than twice the
/// margin, it makes none of them.
constexpr Int_t kMaxFullMarginPads = 50;

/// The margin around each pad, in canvas fractions, on a side of `n` pads:
/// 0.01 up to kMaxFullMarginPads (the pads grow thin, down to nothing at 50,
/// but all are there), beyond it a quarter of the cell, so that each pad
/// keeps half of its cell.
Double_t GridMargin(Int_t n);

/// With nx or ny 0, computes both from NF (ny = floor(sqrt(NF)), nx = ceil(NF/ny));
/// otherwise keeps them. Prints the grid line, then returns false, after
/// ROOT's Error naming `procedure`, for a negative grid or a given grid
/// beyond kMaxGridPads.
Bool_t SettleGrid(const char *procedure, Int_t NF, Int_t &nx, Int_t &ny);

/// Makes the canvas `cTitle`, divided into nx x ny pads.
TCanvas *MakeGridCanvas(const TString &cTitle, Int_t nx, Int_t ny);

/// Makes pad i+1 current; with `logz` also switches it to a logarithmic z scale.
/// Returns null, and changes nothing, when the grid has no pad i+1.
TVirtualPad *EnterPad(TCanvas *c, Int_t i, Bool_t logz = kTRUE);

/// Says with ROOT's Warning how many histograms found no pad.
void WarnUndrawn(const char *procedure, Int_t undrawn, Int_t nx, Int_t ny);

} // namespace DrawListLib

#endif
