// The road DrawList and DrawLaser share: selection in the current directory,
// grid, per-pad drawing with slice fits or stored-fit overlays, publishing.
// The two differ only in the fields of TFitAndDrawKind.
#ifndef DRAWLIST_FITANDDRAW_H
#define DRAWLIST_FITANDDRAW_H

#include "../../fitting/inc/SliceParametrisation.h"
#include "../../plotting/inc/HistSelection.h"

#include "Rtypes.h"

namespace DrawListLib {

struct TFitAndDrawKind {
   const char *procedure;         ///< the name ROOT's messages give
   ESelectionVariant selection;   ///< DrawLaser passes over names with "_"
   ESliceVariant slices;          ///< function names and record form
   const char *driftLabel;        ///< legend label for every pattern but "^SL"
};

/// The whole call; `publish` false keeps the canvas on screen only.
void FitAndDraw(const TFitAndDrawKind &kind, const Char_t *pattern, const Char_t *ctitle, Int_t nx, Int_t ny,
                Int_t color, Int_t iSlices, Double_t ymin, Double_t ymax, Int_t NparMax, Bool_t publish);

} // namespace DrawListLib

#endif
