/*
 * Runs the shared fit-and-draw routine with DrawList's own selection, slice and label variants.
 */
#include "../inc/Procedures.h"

#include "../inc/FitAndDraw.h"
#include "../inc/FitOverlay.h"

namespace DrawListLib {

void RunDrawList(const Char_t *pattern, const Char_t *ctitle, Int_t nx, Int_t ny, Int_t color, Int_t iSlices,
                 Double_t ymin, Double_t ymax, Int_t NparMax, Bool_t zoom)
{
   static const TFitAndDrawKind kDrawList{"DrawList", ESelectionVariant::kDrawList, ESliceVariant::kDrawList,
                                         kDriftLabelDrawList};
   // With zoom false the canvas is still drawn, just not published; nx or ny 0 computes the grid,
   // so 7 histograms get 4 columns by 2 rows.
   FitAndDraw(kDrawList, pattern, ctitle, nx, ny, color, iSlices, ymin, ymax, NparMax, zoom);
}

} // namespace DrawListLib
