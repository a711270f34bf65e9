#include "../inc/Procedures.h"

#include "../inc/FitAndDraw.h"
#include "../inc/FitOverlay.h"

namespace DrawListLib {

void RunDrawLaser(const Char_t *pattern, const Char_t *ctitle, Int_t nx, Int_t ny, Int_t color, Int_t iSlices,
                  Double_t ymin, Double_t ymax, Int_t NparMax)
{
   // Names with "_" (the slice results among them) are never selected; the
   // canvas is published on every call.
   static const TFitAndDrawKind kDrawLaser{"DrawLaser", ESelectionVariant::kDrawLaser, ESliceVariant::kDrawLaser,
                                          kDriftLabelDrawLaser};
   FitAndDraw(kDrawLaser, pattern, ctitle, nx, ny, color, iSlices, ymin, ymax, NparMax, kTRUE);
}

} // namespace DrawListLib
