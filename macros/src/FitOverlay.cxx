#include "../inc/FitOverlay.h"

#include "../../fitting/inc/FixedParameters.h"
#include "../../plotting/inc/HistogramKey.h"

#include "TDirectory.h"
#include "TF1.h"
#include "TH1.h"
#include "TLegend.h"
#include "TList.h"

namespace DrawListLib {

void DrawFitOverlay(TDirectory *dir, const TH1 *hist, const char *labelFormat)
{
   TString fitName = TString::Format("%s_1", hist->GetName());
   TH1 *fit = FindHistogram(dir, fitName);
   if (!fit)
      return;
   fit->Draw("same");
   TList *list = fit->GetListOfFunctions();
   if (!list)
      return;
   TLegend *leg = new TLegend(0.1, 0.1, 0.55, 0.25, "", "brNDC");
   // The pad owns it: it goes with the canvas a later call of the same name replaces.
   leg->SetBit(kCanDelete);
   TIter next(list);
   while (TObject *entry = next()) {
      // Only fitted functions: the statistics box and other attachments get no entry.
      if (!entry->InheritsFrom(TF1::Class()))
         continue;
      TF1 *func = static_cast<TF1 *>(entry);
      // The function belongs to the overlay, which ROOT may delete later (a
      // FitSlicesY of the same name does); the legend must then forget it.
      func->SetBit(kMustCleanup);
      // A fixed parameter has no error, whatever a fitter stored for it.
      const Double_t error = IsFixedParameter(func, 0) ? 0. : func->GetParError(0);
      TString label = TString::Format(labelFormat, func->GetParameter(0), error);
      leg->AddEntry(func, label, "lpf");
   }
   leg->Draw("");
}

} // namespace DrawListLib
