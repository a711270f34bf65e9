#include "../inc/FiniteContent.h"
#include "../inc/PaintGuard.h"
#include "../inc/ShownBins.h"

#include "TError.h"
#include "TH2Poly.h"
#include "TVirtualPad.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace DrawListLib {

namespace {

/// The smallest finite positive content shown, 0 when there is none.
Double_t SmallestPositive(const TH1 *h)
{
   Double_t low = 0;
   ForEachShownBin(h, [h, &low](Int_t bin) {
      const Double_t v = h->GetBinContent(bin);
      if (std::isfinite(v) && v > 0 && (low == 0 || v < low))
         low = v;
      return true;
   });
   return low;
}

/// The largest size of a finite shown content.
Double_t LargestSize(const TH1 *h)
{
   Double_t largest = 0;
   ForEachShownBin(h, [h, &largest](Int_t bin) {
      const Double_t v = std::fabs(h->GetBinContent(bin));
      if (std::isfinite(v))
         largest = std::max(largest, v);
      return true;
   });
   return largest;
}

/// Whether a shown content is negative (and finite).
Bool_t HasNegativeContent(const TH1 *h)
{
   Bool_t negative = kFALSE;
   ForEachShownBin(h, [h, &negative](Int_t bin) { return !(negative = h->GetBinContent(bin) < 0); });
   return negative;
}

} // namespace

Bool_t HasFiniteContent(const TH1 *h)
{
   Bool_t finite = kFALSE;
   if (h)
      ForEachShownBin(h, [h, &finite](Int_t bin) { return !(finite = std::isfinite(h->GetBinContent(bin))); });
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
   // Negative values and none positive: ROOT's painter gives up the map
   // ("maximum is less or equal 0"), and its stack painting crashes on several.
   // Values all too small to paint even so are left to the paint guard's note,
   // which is then the one Warning.
   if (SmallestPositive(h) == 0 && HasNegativeContent(h)) {
      if (gPad)
         gPad->SetLogz(0);
      if (LargestSize(h) >= kSmallestPaintable)
         Warning(procedure, "%s holds no positive value: drawn on a linear z scale", h->GetName());
      return kTRUE;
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
