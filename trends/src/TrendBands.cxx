/*
 * Works out the range in which a quantity's values over the runs count as normal. RobustBand
 * derives it from the values themselves, by median and median absolute deviation, and
 * TestMetricBand then widens it for quantities that are test metrics. TBandRules holds ranges set
 * by hand, which AddRules parses from text and For looks up by path and quantity.
 */
#include "../inc/TrendBands.h"

#include "../../comparison/inc/HistogramTests.h"
#include "../../comparison/inc/Thresholds.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace TrendLib {

namespace {

// Needs at least one value, and reorders the vector. For {4, 1, 3, 2} h is 2, nth_element puts 3
// there with 1 and 2 before it, and the result is 2.5.
double Median(std::vector<double> &v)
{
   const size_t n = v.size(), h = n / 2;
   std::nth_element(v.begin(), v.begin() + h, v.end());
   const double upper = v[h];
   if (n % 2)
      return upper;
   return 0.5 * (*std::max_element(v.begin(), v.begin() + h) + upper);
}

bool ParseLimit(const std::string &text, double empty, double &v)
{
   if (text.empty()) {
      v = empty;
      return true;
   }
   char *end = nullptr;
   // strtod sets errno on a range error but does not clear it, so an old value would be mistaken
   // for one.
   errno = 0;
   v = std::strtod(text.c_str(), &end);
   return *end == '\0' && errno != ERANGE && std::isfinite(v);
}

} // namespace

// For 10, 11, 12, 13, 50 the median is 12 and the median deviation 1; with k = 5 and no error
// floor the band is 12 +- 7.413, which leaves 50 outside.
TBand RobustBand(std::vector<double> values, double k, double errorFloor)
{
   // NaN has no place in an ordering, so it has to go before nth_element.
   values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return !std::isfinite(v); }),
                values.end());
   TBand b;
   if (values.size() < 2)
      return b;
   const double median = Median(values);
   for (double &v : values)
      v = std::fabs(v - median);
   // A quantity every run shares (MAD 0) keeps a band of rounding's width.
   const double spread = std::max(1.4826 * Median(values), std::isfinite(errorFloor) ? errorFloor : 0.0);
   const double half = std::max(k * spread, 1e-9 * std::fabs(median));
   b.defined = true;
   b.low = median - half;
   b.high = median + half;
   return b;
}

TBand TestMetricBand(const TBand &robust, const std::string &test)
{
   CompareRunsLib::ETest t;
   if (!robust.defined || !CompareRunsLib::TestByName(test, t))
      return robust;
   TBand b = robust;
   const double inf = std::numeric_limits<double>::infinity(), threshold = CompareRunsLib::DefaultThreshold(t);
   // The side that cannot fail is opened, and the other reaches at least to the threshold: with a
   // threshold of 0.01 and a robust low of 0.3, a metric of 0.2 stays inside.
   if (CompareRunsLib::FailsBelow(t)) {
      b.low = std::min(robust.low, threshold);
      b.high = inf;
   } else {
      b.low = -inf;
      b.high = std::max(robust.high, threshold);
   }
   return b;
}

bool TBandRules::AddRules(const std::string &text, const std::string &source, std::string &error)
{
   return CompareRunsLib::ForEachRuleLine(text, source, [this](const CompareRunsLib::TRuleLine &line, std::string &err) {
      TRule rule;
      rule.regexp = line.regexp;
      for (const std::string &a : line.words) {
         // The colon is looked for after the equals sign. "ks=0.01:" has them at 2 and 7, giving
         // low 0.01 and an empty, hence infinite, high.
         const size_t eq = a.find('='), colon = a.find(':', eq == std::string::npos ? 0 : eq);
         TBand band;
         band.defined = band.fromRule = true;
         const double inf = std::numeric_limits<double>::infinity();
         if (eq == std::string::npos || eq == 0 || colon == std::string::npos ||
             !ParseLimit(a.substr(eq + 1, colon - eq - 1), -inf, band.low) ||
             !ParseLimit(a.substr(colon + 1), inf, band.high) || band.low > band.high) {
            err = line.where + "\"" + a + "\" is no QUANTITY=LOW:HIGH (LOW <= HIGH, either may be empty)";
            return false;
         }
         rule.limits[a.substr(0, eq)] = band;
      }
      if (rule.limits.empty()) {
         err = line.where + "a rule needs at least one QUANTITY=LOW:HIGH after its regular expression";
         return false;
      }
      fRules.push_back(rule);
      return true;
   }, error);
}

bool TBandRules::ReadFile(const std::string &path, std::string &error)
{
   std::string text;
   return CompareRunsLib::ReadRulesText(path, text, error) && AddRules(text, path, error);
}

// Rules are tried in the order they were added; one that matches the path but does not set this
// quantity is passed over. Without a hit the band is left as it was.
bool TBandRules::For(const std::string &path, const std::string &quantity, TBand &band) const
{
   const TString p(path.c_str());
   for (const TRule &r : fRules) {
      auto it = r.limits.find(quantity);
      if (it != r.limits.end() && r.regexp->MatchB(p)) {
         band = it->second;
         return true;
      }
   }
   return false;
}

} // namespace TrendLib
