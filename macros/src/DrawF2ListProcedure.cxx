#include "../inc/Procedures.h"

#include "../../plotting/inc/CanvasGrid.h"
#include "../../plotting/inc/MultiFileScan.h"
#include "../../plotting/inc/PaintGuard.h"
#include "../../common/inc/BatchPainting.h"
#include "../../common/inc/InterruptDeferral.h"

#include "TCanvas.h"
#include "TH1.h"

namespace DrawListLib {

void RunDrawF2List(const Char_t *pattern, const Char_t *ctitle, Int_t nx, Int_t ny)
{
   // A Ctrl-C waits for the next pad, then this call ends cleanly (see FitAndDraw).
   TInterruptDeferral deferral;
   TMultiFileScan scan("DrawF2List", pattern, ctitle, ESelectionVariant::kDrawF2List);
   const Int_t NF = scan.Run();
   if (NF <= 0 || !SettleGrid("DrawF2List", NF, nx, ny))
      return;
   TCanvas *c = MakeGridCanvas(scan.sel.cTitle, nx, ny);
   // Each name once, as the first file that selected it holds it; the pads
   // keep their scales and the histograms their style.
   Int_t undrawn = 0;
   for (Int_t i = 0; i < NF && !TInterruptDeferral::Interrupted(); i++) {
      if (!EnterPad(c, i, kFALSE)) {
         undrawn++;
         continue;
      }
      DrawPaintable("DrawF2List", static_cast<TH1 *>(scan.sel.array.At(i)), "colz");
   }
   WarnUndrawn("DrawF2List", undrawn, nx, ny);
   UpdateOffScreen(c);
}

} // namespace DrawListLib
