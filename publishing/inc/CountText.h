// Counts as a person reads them on a page: "2,000,000", never "2e+06".
#ifndef DRAWLIST_COUNTTEXT_H
#define DRAWLIST_COUNTTEXT_H

#include "TString.h"

namespace DrawListLib {

/// A whole number in groups of three digits; a count that is not whole (the
/// entries of weighted fills) or not finite with six significant digits.
TString CountText(double v);

} // namespace DrawListLib

#endif
