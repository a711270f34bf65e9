// The picture that stands in for one ROOT's painter could not give, so that
// a page is published whatever one of its pads holds.
#ifndef DRAWLIST_PLACEHOLDERPICTURE_H
#define DRAWLIST_PLACEHOLDERPICTURE_H

#include "TString.h"

namespace DrawListLib {

/// Writes to `path` a `w` x `h` PNG saying, in two lines, `what` (such as
/// "pad 2 (bad_nan)") and that it could not be painted. Painted on a
/// canvas of its own, off screen; the current pad and the batch flag are
/// kept. False, after ROOT's Error, when it cannot be written either.
bool WritePlaceholderPicture(const TString &path, const TString &what, UInt_t w, UInt_t h);

} // namespace DrawListLib

#endif
