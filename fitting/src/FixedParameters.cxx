/*
 * Recognises fixed parameters by their limits and zeroes their errors: limits 3 and 3 count as
 * fixed, 0 and 0 as free.
 */
#include "../inc/FixedParameters.h"

#include "TF1.h"

namespace DrawListLib {

Bool_t IsFixedParameter(const TF1 *f, Int_t i)
{
   Double_t lower = 0, upper = 0;
   f->GetParLimits(i, lower, upper);
   return lower * upper != 0 && lower >= upper;
}

void ClearFixedErrors(TF1 *f)
{
   if (!f)
      return;
   for (Int_t i = 0; i < f->GetNpar(); i++)
      if (IsFixedParameter(f, i))
         f->SetParError(i, 0);
}

} // namespace DrawListLib
