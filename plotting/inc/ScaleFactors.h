// The factor each histogram has been scaled by to overlay it (DrawFList
// scales each file's histogram to the first one's maximum), over all calls:
// read back where a page says by how much a run was scaled.
#ifndef DRAWLIST_SCALEFACTORS_H
#define DRAWLIST_SCALEFACTORS_H

#include "Rtypes.h"

class TH1;

namespace DrawListLib {

/// Takes note that `h` has just been scaled by `factor`; a factor of 1
/// changes nothing. ROOT tells the registry when `h` is deleted.
void NoteScale(TH1 *h, Double_t factor);

/// The product of the factors noted for `h`; 1 for a histogram never scaled.
Double_t ScaleOf(const TH1 *h);

} // namespace DrawListLib

#endif
