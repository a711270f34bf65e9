#include "../inc/FitAndDraw.h"

#include "../inc/FitOverlay.h"
#include "../inc/SelectionCleanupGuard.h"
#include "../../plotting/inc/CanvasGrid.h"
#include "../../plotting/inc/CanvasPublisher.h"
#include "../../plotting/inc/FiniteContent.h"

#include "TCanvas.h"
#include "TDirectory.h"
#include "TError.h"
#include "TH2.h"

namespace DrawListLib {

void FitAndDraw(const TFitAndDrawKind &kind, const Char_t *pattern, const Char_t *ctitle, Int_t nx, Int_t ny,
                Int_t color, Int_t iSlices, Double_t ymin, Double_t ymax, Int_t NparMax, Bool_t publish)
{
   TDirectory *dir = gDirectory;
   if (!dir)
      return;
   THistSelection sel(pattern ? pattern : "", ctitle ? ctitle : "", kind.selection);
   Int_t nh = 0;
   if (!sel.Collect(dir, nh))
      return;
   const Int_t NF = sel.NF();
   if (NF <= 0 || !SettleGrid(kind.procedure, NF, nx, ny))
      return;
   TCanvas *c = MakeGridCanvas(sel.cTitle, nx, ny);

   const char *labelFormat = sel.patt == "^SL" ? kSlopeLabel : kind.driftLabel;
   // Shared by all pads of this call.
   TSliceFitState state;
   // FitSlicesY may delete a selected "<name>_1" or "<name>_2": its entry becomes null.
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
         SettleMapScale(kind.procedure, hist, iSlices ? ", its slices are not fitted" : "");
         if (iSlices) {
            ParametriseSlices(kind.slices, static_cast<TH2 *>(hist), c, iSlices, NparMax, state);
            continue;
         }
         hist->Draw("colz");
      } else {
         hist->Draw("");
      }
      DrawFitOverlay(gDirectory, hist, labelFormat);
   }
   WarnUndrawn(kind.procedure, undrawn, nx, ny);
   c->Update();
   if (publish)
      PublishCanvas(c);
}

} // namespace DrawListLib
