// Maps whose contents hold no finite value. ROOT's painter cannot derive the
// colour levels of a logarithmic z scale from them (it aborts the session), so
// such a map is drawn on a linear z scale instead, and its slices are not fitted.
#ifndef DRAWLIST_FINITECONTENT_H
#define DRAWLIST_FINITECONTENT_H

#include "Rtypes.h"

class TH1;

namespace DrawListLib {

/// True when some bin within the axis ranges of `h` (what a drawing shows)
/// holds a finite value. A TH2Poly is judged by its own bins.
Bool_t HasFiniteContent(const TH1 *h);

/// For a 2-D histogram with no finite content: makes the z scale of the
/// current pad linear and says so in a Warning of `procedure` naming it, with
/// `more` appended. Returns false then, true for every other histogram.
Bool_t SettleMapScale(const char *procedure, const TH1 *h, const char *more = "");

} // namespace DrawListLib

#endif
