#include "../inc/FiniteContent.h"

#include "TError.h"
#include "TH2Poly.h"
#include "TVirtualPad.h"

#include <algorithm>
#include <cmath>

namespace DrawListLib {

Bool_t HasFiniteContent(const TH1 *h)
{
   if (!h)
      return kFALSE;
   if (const TH2Poly *poly = dynamic_cast<const TH2Poly *>(h)) {
      for (Int_t b = 1; b <= poly->GetNumberOfBins(); b++)
         if (std::isfinite(poly->GetBinContent(b)))
            return kTRUE;
      return kFALSE;
   }
   // The bins a drawing shows: the axis range, which SetRangeUser may have
   // stretched to an underflow or overflow bin that is never painted.
   auto first = [](const TAxis *a) { return std::max(1, a->GetFirst()); };
   auto last = [](const TAxis *a) { return std::min(a->GetNbins(), a->GetLast()); };
   const Int_t dim = h->GetDimension();
   const TAxis *x = h->GetXaxis();
   const TAxis *y = h->GetYaxis();
   const TAxis *z = h->GetZaxis();
   // An axis the histogram does not use is walked once, as bin 0.
   const Int_t y0 = dim > 1 ? first(y) : 0, y1 = dim > 1 ? last(y) : 0;
   const Int_t z0 = dim > 2 ? first(z) : 0, z1 = dim > 2 ? last(z) : 0;
   for (Int_t k = z0; k <= z1; k++)
      for (Int_t j = y0; j <= y1; j++)
         for (Int_t i = first(x); i <= last(x); i++)
            if (std::isfinite(h->GetBinContent(h->GetBin(i, j, k))))
               return kTRUE;
   return kFALSE;
}

Bool_t SettleMapScale(const char *procedure, const TH1 *h, const char *more)
{
   if (!h || h->GetDimension() != 2 || HasFiniteContent(h))
      return kTRUE;
   if (gPad)
      gPad->SetLogz(0);
   Warning(procedure, "%s holds no finite value: drawn on a linear z scale%s", h->GetName(), more);
   return kFALSE;
}

} // namespace DrawListLib
