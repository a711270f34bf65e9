// The trend's table: per histogram and quantity a series over the runs in
// run order, its band and each point's verdict. The console, JSON, CSV,
// JUnit, Markdown and the pages are all written from it, and the counts are
// counted from it.
#ifndef DRAWLIST_TRENDTABLE_H
#define DRAWLIST_TRENDTABLE_H

#include "RunSummary.h"
#include "TrendBands.h"
#include "TrendInputs.h"

#include <map>
#include <string>
#include <vector>

namespace TrendLib {

enum class EPoint : char { kPass, kFail, kNoBand, kMissing, kNaN };

/// "pass", "fail", "no band", "missing", "nan".
const char *PointName(EPoint p);

struct TSeries {
   std::string path, quantity;
   std::vector<double> value, error; ///< per run; NaN where missing
   std::vector<EPoint> point;
   TBand band;
   int failing = 0;
   double worst = 0; ///< the largest badness of its points
};

struct TTrendCounts {
   int runs = 0, unreadable = 0, histograms = 0, series = 0, points = 0, failing = 0, missing = 0, nan = 0;
};

struct TFailure {
   const TSeries *series;
   int run;
   double badness;
};

struct TTrendTable {
   std::vector<TTrendRun> runs;
   std::vector<std::string> runErrors; ///< per run: why it could not be read; empty when read
   int reference = 0;                  ///< index of the reference run
   double k = 5;
   std::vector<TSeries> series;        ///< histograms in first-met order, quantities in summary order

   TTrendCounts Counts() const;
   /// 0 when no point fails and every run was read, 1 otherwise.
   int Status() const;
   /// Every failing point, worst first (ties in table order).
   std::vector<TFailure> FailuresWorstFirst() const;
   /// The distinct histogram paths, in table order.
   std::vector<std::string> Histograms() const;
};

/// How far outside its band a value is: 0 inside, otherwise the distance in
/// units of the band's half width (or of the value's error when the band has
/// no width).
double Badness(const TBand &band, double value, double error);

/// Adds one run's summary as column `run` of a table of `runs` runs.
class TTrendTableBuilder {
public:
   TTrendTableBuilder(TTrendTable &table);
   void Add(int run, const TRunSummary &summary);
   /// Bands and verdicts once every run is in.
   void Settle(const TBandRules &rules);

private:
   TTrendTable &fTable;
   std::map<std::pair<std::string, std::string>, size_t> fIndex;
   std::vector<std::vector<size_t>> fHint; ///< per place in a summary, the series it filled last
   
};

} // namespace TrendLib

#endif
