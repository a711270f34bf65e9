// Fixed parameters of a fitted function: they have no error.
#ifndef DRAWLIST_FIXEDPARAMETERS_H
#define DRAWLIST_FIXEDPARAMETERS_H

#include "Rtypes.h"

class TF1;

namespace DrawListLib {

/// ROOT's own test of a fixed parameter, the one its fitters apply: limits
/// with a non-zero product and the lower one not below the upper one, as
/// TF1::FixParameter sets them.
Bool_t IsFixedParameter(const TF1 *f, Int_t i);

/// Sets the error of every fixed parameter of `f` (when there is one) to 0:
/// ROOT's linear fitter reports 1 for them, the general minimiser 0.
void ClearFixedErrors(TF1 *f);

} // namespace DrawListLib

#endif
