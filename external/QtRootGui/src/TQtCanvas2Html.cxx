#include "../inc/TQtCanvas2Html.h"

#include "TCanvas.h"

// Placeholder: writes the whole canvas only, until the page writer lands.
TQtCanvas2Html::TQtCanvas2Html(TVirtualPad *canvas, unsigned int, unsigned int, const char *folder, TQtZoomPadWidget *)
{
   if (canvas)
      canvas->SaveAs(TString::Format("%s/%s.png", folder, canvas->GetName()));
}

TQtCanvas2Html::~TQtCanvas2Html() {}
