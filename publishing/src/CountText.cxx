/*
 * Writes whole numbers below 1e15 in size with a comma between groups of three digits, -1234567 as
 * "-1,234,567", and other values with six significant digits.
 */
#include "../inc/CountText.h"

#include <cmath>

namespace DrawListLib {

TString CountText(double v)
{
   // The negated comparison also catches NaN, for which every comparison is false, as well as the
   // infinities.
   if (!(std::fabs(v) < 1e15) || v != std::floor(v))
      return TString::Format("%.6g", v);
   const TString digits = TString::Format("%.0f", std::fabs(v));
   TString grouped = v < 0 ? "-" : "";
   for (Ssiz_t i = 0; i < digits.Length(); ++i) {
      if (i && (digits.Length() - i) % 3 == 0)
         grouped += ",";
      grouped += digits[i];
   }
   return grouped;
}

} // namespace DrawListLib
