// The colour of each contributing file of DrawFList, the same in every pad.
#ifndef DRAWLIST_FILECOLOURS_H
#define DRAWLIST_FILECOLOURS_H

#include "Rtypes.h"

namespace DrawListLib {

/// File index l (from 0): ROOT's colours 1 to 9 for the first nine files;
/// from the tenth on, a table of 41 further colours, none white and none
/// light (relative luminance between 0.12 and 0.6), each as far from those
/// before it as the wheel allows; so no colour repeats within 50 files, and
/// the table starts again after them.
Color_t FileColor(Int_t l);

} // namespace DrawListLib

#endif
