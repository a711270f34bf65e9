// The tests that judge a candidate's histogram against the reference's of the
// same path. Each gives a metric, compares it with its threshold and says
// pass, fail, or why it could not be run. The histograms are read, never
// changed; ROOT's messages from its own tests are kept off the console.
#ifndef DRAWLIST_HISTOGRAMTESTS_H
#define DRAWLIST_HISTOGRAMTESTS_H

#include "Rtypes.h"

#include <string>
#include <vector>

class TH1;

namespace CompareRunsLib {

/// ks, chi2: ROOT's Kolmogorov and chi2 probabilities, failing below the
/// threshold. exact: the number of cells (flows included) whose content or
/// error differ, failing above it. maxrel: the largest relative deviation of
/// a bin from the reference's, failing above it. norm: the relative deviation
/// of the integrals, failing above it.
enum class ETest { kKs, kChi2, kExact, kMaxRel, kNorm };

constexpr ETest kAllTests[] = {ETest::kKs, ETest::kChi2, ETest::kExact, ETest::kMaxRel, ETest::kNorm};

const char *TestName(ETest t);
/// False for a name that is no test.
bool TestByName(const std::string &name, ETest &t);
/// The threshold a test takes when nothing sets one.
Double_t DefaultThreshold(ETest t);
/// True for the probability tests, which fail below their threshold.
bool FailsBelow(ETest t);

enum class EVerdict { kPass, kFail, kUntestable };
const char *VerdictName(EVerdict v);

struct TTestResult {
   ETest test = ETest::kKs;
   Double_t metric = 0;
   Double_t threshold = 0;
   EVerdict verdict = EVerdict::kUntestable;
   std::string detail; ///< why it could not be run, or where it failed
   /// How far beyond its threshold a failed test is: >1 for a failure, the
   /// larger the worse; 0 for any other verdict.
   Double_t Badness() const;
};

/// Same dimension and the same bin edges on every axis; otherwise `why`
/// tells the first difference ("x axis: 50 bins, reference 100").
bool SameBinning(const TH1 &ref, const TH1 &cand, std::string &why);

/// Runs test `t` on histograms of the same binning.
TTestResult RunTest(ETest t, const TH1 &ref, const TH1 &cand, Double_t threshold);

} // namespace CompareRunsLib

#endif
