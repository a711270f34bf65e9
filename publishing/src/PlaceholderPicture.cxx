/*
 * Paints a notice naming the missing picture on a temporary canvas, writes it as a PNG, and gives
 * the session its batch flag and current pad back.
 */
#include "../inc/PlaceholderPicture.h"
#include "../inc/PageEngineName.h"

#include "../../common/inc/FileWriter.h"
#include "../inc/PadImage.h"

#include "TCanvas.h"
#include "TError.h"
#include "TPaveText.h"
#include "TROOT.h"

#include <memory>
#include <string>

namespace DrawListLib {

bool WritePlaceholderPicture(const TString &path, const TString &what, UInt_t w, UInt_t h)
{
   std::string png;
   TVirtualPad *current = gPad;
   const Bool_t batch = gROOT->IsBatch();
   // Set before the canvas is made, so that it opens no window.
   gROOT->SetBatch(kTRUE);
   bool painted = false;
   {
      // Counting up (drawlist_placeholder_1, then _2) avoids a name clash, on which ROOT would
      // delete the older canvas.
      static int made = 0;
      std::unique_ptr<TCanvas> c(
         new TCanvas(TString::Format("drawlist_placeholder_%d", ++made), "placeholder", Int_t(w), Int_t(h)));
      TPaveText *text = new TPaveText(0.05, 0.35, 0.95, 0.65, "NDC");
      text->SetFillColor(kWhite);
      text->SetLineColor(kGray + 1);
      text->SetTextColor(kGray + 3);
      text->AddText(what);
      text->AddText("could not be painted");
      text->Draw();
      painted = PaintPadPng(c.get(), w, h, png);
   }
   gROOT->SetBatch(batch);
   // Making the canvas moved gPad; it is deleted by now, so the caller's pad can be current again.
   if (current)
      current->cd();
   else
      gPad = nullptr;
   if (!painted) {
      Error(kPageEngine, "cannot write %s: not even a placeholder could be painted", path.Data());
      return false;
   }
   return WriteFileReplacing(path, png, kPageEngine);
}

} // namespace DrawListLib
