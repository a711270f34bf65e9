// The bins a drawing of a histogram shows, walked once for every test that
// judges what it shows (its z scale, whether ROOT's painter can paint it).
#ifndef DRAWLIST_SHOWNBINS_H
#define DRAWLIST_SHOWNBINS_H

#include "TAxis.h"
#include "TH1.h"
#include "TH2Poly.h"

#include <algorithm>

namespace DrawListLib {

/// Calls `visit(bin)` with the number of every bin a drawing of `h` shows,
/// until it returns false: a TH2Poly's polygons, otherwise the bins within
/// each axis's range, which SetRangeUser may have stretched to an underflow
/// or overflow bin that is never painted. An axis the histogram does not use
/// is walked once, as bin 0.
template <class Visit>
void ForEachShownBin(const TH1 *h, Visit visit)
{
   if (const TH2Poly *poly = dynamic_cast<const TH2Poly *>(h)) {
      for (Int_t b = 1; b <= poly->GetNumberOfBins(); b++)
         if (!visit(b))
            return;
      return;
   }
   auto first = [](const TAxis *a) { return std::max(1, a->GetFirst()); };
   auto last = [](const TAxis *a) { return std::min(a->GetNbins(), a->GetLast()); };
   const Int_t dim = h->GetDimension();
   const Int_t y0 = dim > 1 ? first(h->GetYaxis()) : 0, y1 = dim > 1 ? last(h->GetYaxis()) : 0;
   const Int_t z0 = dim > 2 ? first(h->GetZaxis()) : 0, z1 = dim > 2 ? last(h->GetZaxis()) : 0;
   const Int_t x0 = first(h->GetXaxis()), x1 = last(h->GetXaxis());
   for (Int_t k = z0; k <= z1; k++)
      for (Int_t j = y0; j <= y1; j++)
         for (Int_t i = x0; i <= x1; i++)
            if (!visit(h->GetBin(i, j, k)))
               return;
}

} // namespace DrawListLib

#endif
