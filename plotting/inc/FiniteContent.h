// Maps that ROOT's painter cannot show on a logarithmic z scale (it aborts the
// session): those with no finite value, whose slices are not fitted either,
// and those whose lowest positive value is beyond single precision. They are
// drawn on a linear z scale instead.
#ifndef DRAWLIST_FINITECONTENT_H
#define DRAWLIST_FINITECONTENT_H

#include "Rtypes.h"

class TH1;

namespace DrawListLib {

/// True when some bin within the axis ranges of `h` (what a drawing shows)
/// holds a finite value. A TH2Poly is judged by its own bins.
Bool_t HasFiniteContent(const TH1 *h);

/// For a 2-D histogram that a logarithmic z scale cannot show: makes the z
/// scale of the current pad linear and says so in a Warning of `procedure`
/// naming it (with `more` appended when it has no finite value). Returns false
/// when it has no finite value, true otherwise.
Bool_t SettleMapScale(const char *procedure, const TH1 *h, const char *more = "");

} // namespace DrawListLib

#endif
