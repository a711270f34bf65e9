// What a trend keeps of one run: per histogram (by its path in the file) a
// few numbers with their errors, never the histogram. A summary is made where
// the run is read (this process, a forked worker or a Dask worker) and
// travels as JSON text, so every road gives the same summary to the digit.
#ifndef DRAWLIST_RUNSUMMARY_H
#define DRAWLIST_RUNSUMMARY_H

#include "../../comparison/inc/HistogramTests.h"
#include "../../plotting/inc/HistSelection.h"

#include "Rtypes.h"

#include <memory>
#include <string>
#include <vector>

class TH1;

namespace TrendLib {

/// The version of what a summary holds and how it is made, part of a kept
/// summary's key: a library that summarises otherwise reads every run again.
constexpr const char *kSummaryFormat = "drawlist-trend summary 2";

/// A value and its error; NaN where the run has none (an untestable test).
struct TQuantity {
   std::string name; ///< "entries", "integral", "mean", "rms", "mean_y", ..., "par0", ..., "ks", ...
   Double_t value = 0, error = 0;
};

struct THistSummary {
   std::string path;      ///< "calib/hPed"
   std::string className; ///< "TH1D"
   std::string function;  ///< name of the first stored function, empty when none
   std::vector<TQuantity> quantities;
};

struct TRunSummary {
   std::string location;  ///< what TFile::Open was given
   std::string error;     ///< why the run could not be read; empty when it was
   std::vector<THistSummary> histograms;
};

/// What the summaries are made with: the tests against the reference and
/// which histograms are read.
struct TSummaryOptions {
   std::vector<CompareRunsLib::ETest> tests{CompareRunsLib::ETest::kKs, CompareRunsLib::ETest::kChi2,
                                            CompareRunsLib::ETest::kNorm};
   std::vector<std::shared_ptr<DrawListLib::TPatternRegexp>> select, exclude;
   std::vector<std::string> selectText, excludeText; ///< as given, for the fingerprint
   bool Selected(const std::string &path) const;
   /// The options as text, part of a cached summary's key.
   std::string Fingerprint() const;
};

/// The quantities of one histogram; `reference` (null: none) is the
/// reference run's histogram of the same path for the tests' metrics.
THistSummary SummariseHistogram(const std::string &path, const TH1 &h, const TH1 *reference,
                                const TSummaryOptions &options);

/// Reads the run at `location` and the reference run (empty: no tests) and
/// summarises every selected histogram; a run that cannot be read gives a
/// summary with its reason.
TRunSummary SummariseRun(const std::string &location, const std::string &reference, const TSummaryOptions &options);

/// Reads the reference run's histograms now (they are kept for the process's
/// later summaries): called before workers fork, they share one copy.
void ReadReferenceOnce(const std::string &reference, const TSummaryOptions &options);

/// JSON text of a summary and back; NaN and infinities are written as null
/// and read back as NaN. False, with `error` said, for text that is no summary.
std::string SummaryToJson(const TRunSummary &s);
bool SummaryFromJson(const std::string &text, TRunSummary &s, std::string &error);

} // namespace TrendLib

#endif
