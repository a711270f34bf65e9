/*
 * Turns a histogram count and requested grid into a divided canvas, then serves its pads by
 * zero-based index. SettleGrid must succeed before MakeGridCanvas, since it fills in nx and ny and
 * refuses negative or oversized requests.
 */
#include "../inc/CanvasGrid.h"
#include "../inc/SessionEnd.h"

#include "TCanvas.h"
#include "TError.h"
#include "TMath.h"
#include "TVirtualPad.h"

#include <iostream>

namespace DrawListLib {

Double_t GridMargin(Int_t n)
{
   return n > kMaxFullMarginPads ? 0.25 / n : 0.01;
}

Bool_t SettleGrid(const char *procedure, Int_t NF, Int_t &nx, Int_t &ny)
{
   // A 0 in either drops the other value, whatever it was.
   const Bool_t computed = nx == 0 || ny == 0;
   if (computed) {
      // NF must be at least 1, or ny becomes 0 and divides NF. For NF = 7, ny = 2 and nx = 3 hold
      // only 6, so nx grows to 4.
      ny = Int_t(TMath::Sqrt(Double_t(NF)));
      nx = NF / ny;
      if (nx * ny != NF)
         nx++;
   }
   std::cout << "no. of histograms " << NF << " nx x ny " << nx << " x " << ny << std::endl;
   if (nx < 0 || ny < 0) {
      Error(procedure, "the grid %d x %d has a negative size: nothing drawn", nx, ny);
      return kFALSE;
   }
   // Widening to Long64_t first keeps a huge requested product from overflowing Int_t and slipping
   // under the limit; computed grids are exempt.
   if (!computed && Long64_t(nx) * ny > kMaxGridPads) {
      Error(procedure, "the grid %d x %d has more than %lld pads: nothing drawn", nx, ny, kMaxGridPads);
      return kFALSE;
   }
   return kTRUE;
}

TCanvas *MakeGridCanvas(const TString &cTitle, Int_t nx, Int_t ny)
{
   TCanvas *c = new TCanvas(cTitle, cTitle, 1);
   c->Divide(nx, ny, Float_t(GridMargin(nx)), Float_t(GridMargin(ny)), 0);
   CloseBeforeFilesAtEnd(c);
   return c;
}

TVirtualPad *EnterPad(TCanvas *c, Int_t i, Bool_t logz)
{
   // cd() of a missing pad leaves the canvas itself current: test first.
   if (!c->GetPad(i + 1))
      return nullptr;
   TVirtualPad *pad = c->cd(i + 1);
   if (pad && logz)
      pad->SetLogz(1);
   return pad;
}

void WarnUndrawn(const char *procedure, Int_t undrawn, Int_t nx, Int_t ny)
{
   if (undrawn > 0)
      Warning(procedure, "%d histogram%s left undrawn: the %d x %d grid has no pad for %s", undrawn,
              undrawn == 1 ? "" : "s", nx, ny, undrawn == 1 ? "it" : "them");
}

} // namespace DrawListLib
