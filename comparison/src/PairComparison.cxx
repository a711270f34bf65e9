/*
 * Compares two histograms by a list of tests and folds the verdicts into one status with a reason.
 * Binning is checked first, as a mismatch ends the comparison with no test run.
 */
#include "../inc/PairComparison.h"

#include "TH1.h"

namespace CompareRunsLib {

std::vector<TTestSpec> WithDefaultThresholds(const std::vector<ETest> &tests)
{
   std::vector<TTestSpec> out;
   for (ETest t : tests)
      out.push_back({t, DefaultThreshold(t)});
   return out;
}

std::vector<TTestSpec> ShapeTests()
{
   return WithDefaultThresholds({ETest::kKs, ETest::kChi2});
}

TPairResult ComparePair(const TH1 &ref, const TH1 &cand, const std::vector<TTestSpec> &tests)
{
   TPairResult r;
   std::string why;
   if (!SameBinning(ref, cand, why)) {
      r.status = EPairStatus::kOtherBinning;
      r.reason = why;
      return r;
   }
   bool fail = false, untestable = false;
   for (const TTestSpec &s : tests) {
      r.tests.push_back(RunTest(s.test, ref, cand, s.threshold));
      // Valid only until the next push_back, which may move the results.
      const TTestResult &t = r.tests.back();
      fail = fail || t.verdict == EVerdict::kFail;
      if (t.verdict == EVerdict::kUntestable) {
         untestable = true;
         r.reason += (r.reason.empty() ? "" : "; ") + std::string(TestName(t.test)) + ": " + t.detail;
      }
   }
   // A failure outranks an untestable test, which outranks a pass; an empty list of tests passes.
   r.status = fail ? EPairStatus::kFail : untestable ? EPairStatus::kUntestable : EPairStatus::kPass;
   // The reasons gathered so far tell only why tests could not run, not why one failed.
   if (fail)
      r.reason.clear();
   return r;
}

// An empty result means that the object is a histogram.
std::string NotAHistogram(const TObject *obj)
{
   if (!obj)
      return "cannot be read";
   if (obj->InheritsFrom(TH1::Class()))
      return {};
   return std::string("not a histogram: ") + obj->ClassName();
}

} // namespace CompareRunsLib
