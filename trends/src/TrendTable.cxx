/*
 * Collects the summaries of many runs into one column per histogram quantity and judges the points
 * against a band. The builder is made once the run list is final, takes one Add per run and ends
 * with Settle, which orders the series, finds the bands and sets the verdicts. Until then a finite
 * point is marked as having no band. Counts, status and the list of failures are worked out from
 * the settled table on request and are not stored.
 */
#include "../inc/TrendTable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace TrendLib {

namespace {
// Fills the places of runs that lack a quantity; being NaN, it fails the isfinite tests and is
// never plotted.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
}

// These words appear in the JSON and CSV output, so changing one changes the formats. The return
// after the switch covers a value outside the enum.
const char *PointName(EPoint p)
{
   switch (p) {
   case EPoint::kPass: return "pass";
   case EPoint::kFail: return "fail";
   case EPoint::kNoBand: return "no band";
   case EPoint::kMissing: return "missing";
   case EPoint::kNaN: return "nan";
   }
   return "";
}

// Zero inside the band, limits included, and above 1 outside it, growing by 1 for each half-width
// beyond the limit. For the band [10, 20] a value of 25 gives 1 + 5 / 5 = 2. A value that is not
// finite gives 0, as does an undefined band.
double Badness(const TBand &band, double value, double error)
{
   if (!band.defined || !std::isfinite(value) || (value >= band.low && value <= band.high))
      return 0;
   const double beyond = value < band.low ? band.low - value : value - band.high;
   const double limit = value < band.low ? band.low : band.high;
   // An infinite limit makes this infinite. For the band from 0.05 upwards the unit is then 0.05,
   // and a value of 0.01 gives 1 + 0.04 / 0.05 = 1.8.
   double unit = 0.5 * (band.high - band.low);
   // A one-sided band (a test's metric) measures by its limit, a band of no width by the value's error.
   if (!std::isfinite(unit))
      unit = limit != 0 ? std::fabs(limit) : 1;
   // For the band [3, 3] a value of 3.5 with error 0.1 gives 1 + 0.5 / 0.1 = 6. Without a positive
   // error a tiny unit avoids the division by zero and makes the badness very large.
   if (unit <= 0)
      unit = error > 0 ? error : std::max(std::fabs(value), 1.0) * 1e-9;
   return 1 + beyond / unit;
}

TTrendCounts TTrendTable::Counts() const
{
   TTrendCounts c;
   c.runs = int(runs.size());
   for (const std::string &e : runErrors)
      c.unreadable += !e.empty();
   c.histograms = int(Histograms().size());
   c.series = int(series.size());
   for (const TSeries &s : series)
      for (size_t r = 0; r < s.point.size(); ++r) {
         // The points of an unreadable run are left out, so it counts once as unreadable and not
         // again as one missing point per series.
         if (!runErrors[r].empty())
            continue;
         ++c.points;
         c.failing += s.point[r] == EPoint::kFail;
         c.missing += s.point[r] == EPoint::kMissing;
         c.nan += s.point[r] == EPoint::kNaN;
      }
   return c;
}

// Missing and NaN points alone do not fail a trend; they only show in the counts.
int TTrendTable::Status() const
{
   const TTrendCounts c = Counts();
   return c.failing || c.unreadable ? 1 : 0;
}

// The failures point into series, so they are valid only as long as that vector is unchanged.
// Equal badness keeps the order of series, then of runs.
std::vector<TFailure> TTrendTable::FailuresWorstFirst() const
{
   std::vector<TFailure> f;
   for (const TSeries &s : series)
      for (size_t r = 0; r < s.point.size(); ++r)
         if (s.point[r] == EPoint::kFail)
            f.push_back({&s, int(r), Badness(s.band, s.value[r], s.error[r])});
   std::stable_sort(f.begin(), f.end(), [](const TFailure &a, const TFailure &b) { return a.badness > b.badness; });
   return f;
}

std::vector<std::string> TTrendTable::Histograms() const
{
   std::vector<std::string> out;
   std::set<std::string> seen;
   // insert() reports true only for a path not seen before, which keeps the first-met order that
   // the set itself would lose.
   for (const TSeries &s : series)
      if (seen.insert(s.path).second)
         out.push_back(s.path);
   return out;
}

// The run list must be complete by now: runErrors gets its size here, and Add writes to it by
// index without growing it.
TTrendTableBuilder::TTrendTableBuilder(TTrendTable &table) : fTable(table)
{
   fTable.runErrors.assign(fTable.runs.size(), "");
}

void TTrendTableBuilder::Add(int run, const TRunSummary &summary)
{
   const size_t n = fTable.runs.size();
   fTable.runErrors[run] = summary.error;
   // A summary is only ever its own run's.
   if (summary.location != fTable.runs[run].location) {
      fTable.runErrors[run] = "the summary given is of " + summary.location;
      return;
   }
   // Runs mostly hold the same histograms in the same order: the series of
   // the last run's same place is tried before the look-up.
   if (fHint.size() < summary.histograms.size())
      fHint.resize(summary.histograms.size());
   for (size_t i = 0; i < summary.histograms.size(); ++i) {
      const THistSummary &h = summary.histograms[i];
      std::vector<size_t> &hint = fHint[i];
      // size_t(-1) is larger than any series index, so a new slot fails the test below and goes to
      // the look-up.
      if (hint.size() < h.quantities.size())
         hint.resize(h.quantities.size(), size_t(-1));
      for (size_t j = 0; j < h.quantities.size(); ++j) {
         const TQuantity &q = h.quantities[j];
         const size_t guess = hint[j];
         // A guess is used only if path and quantity both agree, so a run with other histograms
         // costs a look-up but cannot write into the wrong series.
         if (guess < fTable.series.size() && fTable.series[guess].quantity == q.name &&
             fTable.series[guess].path == h.path) {
            TSeries &s = fTable.series[guess];
            s.value[run] = q.value;
            s.error[run] = q.error;
            // kNoBand is provisional for a finite value: Settle turns it into pass or fail if the
            // series gets a band.
            s.point[run] = std::isfinite(q.value) ? EPoint::kNoBand : EPoint::kNaN;
            continue;
         }
         const auto key = std::make_pair(h.path, q.name);
         auto it = fIndex.find(key);
         if (it == fIndex.end()) {
            // The index is the size before push_back, which is where the new series lands.
            it = fIndex.emplace(key, fTable.series.size()).first;
            TSeries s;
            s.path = h.path;
            s.quantity = q.name;
            s.value.assign(n, kNoValue);
            s.error.assign(n, kNoValue);
            // All runs start as missing, so earlier runs without this quantity, and later ones
            // that do not bring it, need no further handling.
            s.point.assign(n, EPoint::kMissing);
            fTable.series.push_back(s);
         }
         hint[j] = it->second;
         TSeries &s = fTable.series[it->second];
         s.value[run] = q.value;
         s.error[run] = q.error;
         s.point[run] = std::isfinite(q.value) ? EPoint::kNoBand : EPoint::kNaN;
      }
   }
}

void TTrendTableBuilder::Settle(const TBandRules &rules)
{
   // A histogram's quantities stay together, histograms in the order first met.
   std::vector<std::string> order;
   std::map<std::string, size_t> rank;
   for (const TSeries &s : fTable.series)
      if (rank.emplace(s.path, order.size()).second)
         order.push_back(s.path);
   // Series met as h1 mean, h2 mean, h1 rms become h1 mean, h1 rms, h2 mean; the stable sort keeps
   // the quantities of one histogram in their order.
   std::stable_sort(fTable.series.begin(), fTable.series.end(),
                    [&](const TSeries &a, const TSeries &b) { return rank[a.path] < rank[b.path]; });
   for (TSeries &s : fTable.series) {
      // A false result means no rule gave a band, and the values themselves have to supply one.
      if (!rules.For(s.path, s.quantity, s.band)) {
         std::vector<double> read, errors;
         for (size_t r = 0; r < s.value.size(); ++r)
            if (s.point[r] == EPoint::kNoBand) {
               read.push_back(s.value[r]);
               if (std::isfinite(s.error[r]))
                  errors.push_back(s.error[r]);
            }
         double typical = 0;
         if (!errors.empty()) {
            // Finds the median without a full sort. For an even count it is the upper of the
            // middle two: errors 4, 1, 3, 2 give 3.
            std::nth_element(errors.begin(), errors.begin() + errors.size() / 2, errors.end());
            typical = errors[errors.size() / 2];
         }
         s.band = TestMetricBand(RobustBand(read, fTable.k, typical), s.quantity);
      }
      for (size_t r = 0; r < s.value.size(); ++r) {
         // Missing and NaN points keep their mark, and without a band the finite ones remain
         // kNoBand and cannot fail.
         if (s.point[r] != EPoint::kNoBand || !s.band.defined)
            continue;
         const double bad = Badness(s.band, s.value[r], s.error[r]);
         s.point[r] = bad > 0 ? EPoint::kFail : EPoint::kPass;
         s.failing += bad > 0;
         s.worst = std::max(s.worst, bad);
      }
   }
   // The sort has moved the series, so the stored indices no longer fit; Add must not be called
   // after Settle.
   fIndex.clear();
   fHint.clear();
}

} // namespace TrendLib
