#include "../inc/Procedures.h"

#include "../inc/FitOverlay.h"
#include "../inc/SelectionCleanupGuard.h"
#include "../../fitting/inc/SliceParametrisation.h"
#include "../../plotting/inc/CanvasGrid.h"
#include "../../plotting/inc/CanvasPublisher.h"
#include "../../plotting/inc/HistSelection.h"

#include "TCanvas.h"
#include "TDirectory.h"
#include "TError.h"
#include "TH2.h"

namespace DrawListLib {

void RunDrawLaser(const Char_t *pattern, const Char_t *ctitle, Int_t nx, Int_t ny, Int_t color, Int_t iSlices,
                  Double_t ymin, Double_t ymax, Int_t NparMax)
{
   TDirectory *dir = gDirectory;
   if (!dir)
      return;
   if (dir->IsZombie()) {
      Error("DrawLaser", "the current directory %s is a file that could not be read", dir->GetName());
      return;
   }
   // Names with "_" (the slice results among them) are never selected.
   THistSelection sel(pattern ? pattern : "", ctitle ? ctitle : "", ESelectionVariant::kDrawLaser);
   Int_t nh = 0;
   if (!sel.Collect(dir, nh))
      return;
   const Int_t NF = sel.NF();
   if (NF <= 0 || !SettleGrid("DrawLaser", NF, nx, ny))
      return;
   TCanvas *c = MakeGridCanvas(sel.cTitle, NF, nx, ny);

   const char *labelFormat = sel.patt == "^SL" ? kSlopeLabel : kDriftLabelDrawLaser;
   // Shared by all pads of this call.
   TSliceFitState state;
   TSelectionCleanupGuard guard(sel.array);
   Int_t undrawn = 0;
   for (Int_t i = 0; i < NF; i++) {
      TH1 *hist = static_cast<TH1 *>(sel.array.At(i));
      if (!hist)
         continue;
      if (!EnterPad(c, i)) {
         undrawn++;
         continue;
      }
      if (color)
         hist->SetMarkerColor(Color_t(color));
      if (hist->InheritsFrom(TH2::Class())) {
         if (ymax > ymin)
            hist->GetYaxis()->SetRangeUser(ymin, ymax);
         if (iSlices) {
            ParametriseSlices(ESliceVariant::kDrawLaser, static_cast<TH2 *>(hist), c, iSlices, NparMax, state);
            continue;
         }
         hist->Draw("colz");
      } else {
         hist->Draw("");
      }
      DrawFitOverlay(dir, hist, labelFormat);
   }
   WarnUndrawn("DrawLaser", undrawn, nx, ny);
   c->Update();
   PublishCanvas(c);
}

} // namespace DrawListLib
