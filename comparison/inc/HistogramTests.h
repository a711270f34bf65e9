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

/// ks, chi2: ROOT's Kolmogorov and chi2 probabilities of the bins in range,
/// failing below the threshold; chi2 with the option each side calls for
/// ("UU" plain counts, also stored with Sumw2; "UW" with the counted side
/// first; "WW" two weighted sides and profiles, as TProfile::Chi2Test).
/// exact: the number of cells (flows included) whose content or error
/// differ, failing above it. maxrel: the largest relative deviation of a bin
/// in range from the reference's, failing above it. norm: the relative
/// deviation of the sums of all cells, flows included, failing above it.
///
/// Rules every test keeps: identical contents (flows included, NaN equal to
/// NaN) pass; a NaN or infinite cell on one side only fails, with the cell
/// named; what a test cannot read is untestable with the reason (nothing in
/// range, negative bins for chi2, polygon bins for ks and chi2, profiles for
/// ks and norm, a warning of ROOT's).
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

/// Same dimension, the same bin edges and the same bin labels on every
/// axis; otherwise `why` tells the first difference ("x axis: 50 bins,
/// reference 100", "other labels: x axis bin 3 "b", reference "a"").
bool SameBinning(const TH1 &ref, const TH1 &cand, std::string &why);

/// Runs test `t` on histograms of the same binning.
TTestResult RunTest(ETest t, const TH1 &ref, const TH1 &cand, Double_t threshold);

} // namespace CompareRunsLib

#endif
