#include "../inc/TQtCanvas2Html.h"

#include "TCanvas.h"
#include "TDirectory.h"
#include "TError.h"

// Placeholder: writes the whole canvas only, until the page writer lands.
TQtCanvas2Html::TQtCanvas2Html(TVirtualPad *canvas, unsigned int, unsigned int, const char *folder, TQtZoomPadWidget *)
{
   TDirectory::TContext keep;
   Int_t level = gErrorIgnoreLevel;
   gErrorIgnoreLevel = kWarning;
   if (canvas)
      canvas->SaveAs(TString::Format("%s/%s.png", folder, canvas->GetName()));
   gErrorIgnoreLevel = level;
}

TQtCanvas2Html::~TQtCanvas2Html() {}
