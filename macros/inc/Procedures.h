// The bodies of the procedures that macros/DrawList.C registers.
#ifndef DRAWLIST_PROCEDURES_H
#define DRAWLIST_PROCEDURES_H

#include "Rtypes.h"

namespace DrawListLib {

// Slice widths are fitted only for iSlices above 1, with at most NparMax - 1 terms; means may take
// NparMax.
void RunDrawList(const Char_t *pattern, const Char_t *ctitle, Int_t nx, Int_t ny, Int_t color, Int_t iSlices,
                 Double_t ymin, Double_t ymax, Int_t NparMax, Bool_t zoom);
void RunDrawLaser(const Char_t *pattern, const Char_t *ctitle, Int_t nx, Int_t ny, Int_t color, Int_t iSlices,
                  Double_t ymin, Double_t ymax, Int_t NparMax);

// After an interrupt the remaining pads are skipped and the canvas is updated but not published.
void RunDrawFList(const Char_t *pattern, const Char_t *ctitle, Int_t nx, Int_t ny);
// Makes no canvas when the scan selects nothing.
void RunDrawF2List(const Char_t *pattern, const Char_t *ctitle, Int_t nx, Int_t ny);

} // namespace DrawListLib

#endif
