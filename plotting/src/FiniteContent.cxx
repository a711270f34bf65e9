#include "../inc/FiniteContent.h"

#include "TError.h"
#include "TH2Poly.h"
#include "TVirtualPad.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace DrawListLib {

namespace {

/// Calls `visit` with the content of every bin a drawing of `h` shows, until
/// it returns false.
template <class Visit>
void ForEachDrawnBin(const TH1 *h, Visit visit)
{
   if (const TH2Poly *poly = dynamic_cast<const TH2Poly *>(h)) {
      for (Int_t b = 1; b <= poly->GetNumberOfBins(); b++)
         if (!visit(poly->GetBinContent(b)))
            return;
      return;
   }
   // The axis range, which SetRangeUser may have stretched to an underflow or
   // overflow bin that is never painted.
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
            if (!visit(h->GetBinContent(h->GetBin(i, j, k))))
               return;
}

/// The smallest finite positive content shown, 0 when there is none.
Double_t SmallestPositive(const TH1 *h)
{
   Double_t low = 0;
   ForEachDrawnBin(h, [&low](Double_t v) {
      if (std::isfinite(v) && v > 0 && (low == 0 || v < low))
         low = v;
      return true;
   });
   return low;
}

} // namespace

Bool_t HasFiniteContent(const TH1 *h)
{
   Bool_t finite = kFALSE;
   if (h)
      ForEachDrawnBin(h, [&finite](Double_t v) { return !(finite = std::isfinite(v)); });
   return finite;
}

Bool_t SettleMapScale(const char *procedure, const TH1 *h, const char *more)
{
   if (!h || h->GetDimension() != 2)
      return kTRUE;
   if (!HasFiniteContent(h)) {
      if (gPad)
         gPad->SetLogz(0);
      Warning(procedure, "%s holds no finite value: drawn on a linear z scale%s", h->GetName(), more);
      return kFALSE;
   }
   // The painter's logarithmic levels start at the lowest positive content;
   // one beyond single precision aborts it as well (3e38 paints, 4e38 does not).
   if (SmallestPositive(h) > FLT_MAX) {
      if (gPad)
         gPad->SetLogz(0);
      Warning(procedure, "%s holds no positive value below %g: drawn on a linear z scale", h->GetName(), FLT_MAX);
   }
   return kTRUE;
}

} // namespace DrawListLib
