// The one comparison of a pair of histograms, used by every caller: the
// command and CompareRuns (one row per path and candidate), DrawFList's and
// DrawF2List's pads (their captions, badges and compare.html), and anyone
// comparing two TH1s with named tests and thresholds:
//
//   using namespace CompareRunsLib;
//   TPairResult r = ComparePair(ref, cand, {{ETest::kKs, 0.01}, {ETest::kChi2, 0.01}});
//   r.status   // kPass, kFail, kUntestable, kOtherBinning
//   r.reason   // why, when the pair could not be tested as asked
//   for (const TTestResult &t : r.tests) t.metric, t.threshold, t.verdict, t.detail;
//
// The histograms are read as stored, never changed; the tests' rules
// (binning and labels, identity, NaN, flows, weights) are HistogramTests.h's.
#ifndef DRAWLIST_PAIRCOMPARISON_H
#define DRAWLIST_PAIRCOMPARISON_H

#include "HistogramTests.h"

#include <string>
#include <vector>

class TH1;
class TObject;

namespace CompareRunsLib {

/// A test to run and the threshold it is judged by.
struct TTestSpec {
   ETest test;
   Double_t threshold;
};

/// The shape tests, DrawFList's default: ks and chi2 at their default thresholds.
std::vector<TTestSpec> ShapeTests();
/// `tests`, each at its default threshold.
std::vector<TTestSpec> WithDefaultThresholds(const std::vector<ETest> &tests);

enum class EPairStatus { kPass, kFail, kUntestable, kOtherBinning };

struct TPairResult {
   EPairStatus status = EPairStatus::kPass;
   /// Other binning: the first difference ("other labels: ..."); untestable:
   /// each untestable test and why ("ks: empty; chi2: empty").
   std::string reason;
   std::vector<TTestResult> tests; ///< in the order asked; none for other binning
   /// A failed pair or one of other binning: what DrawFList flags and the command fails.
   bool Differs() const { return status == EPairStatus::kFail || status == EPairStatus::kOtherBinning; }
};

/// Compares `cand` with `ref`: their binning (dimension, edges, labels),
/// then each test of `tests`. Failed when a test fails; untestable when none
/// fails and one could not be run.
TPairResult ComparePair(const TH1 &ref, const TH1 &cand, const std::vector<TTestSpec> &tests);

/// "not a histogram: TTree" for an object that is no TH1 (null: "cannot be
/// read"); empty for a histogram.
std::string NotAHistogram(const TObject *obj);

} // namespace CompareRunsLib

#endif
