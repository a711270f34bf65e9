// The comparison's tests on pairs made for each rule, a table of cases: the
// metric, the verdict, and the reason given when a pair cannot be tested
// (nothing in range, NaN or infinite contents, negative bins for chi2,
// polygon bins), the first differing bin, other binnings.
#include "../harness/TestHarness.h"

#include "../../comparison/inc/HistogramTests.h"

#include "TH1D.h"
#include "TH2D.h"
#include "TH2Poly.h"
#include "TRandom3.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace CompareRunsLib;

namespace {

TH1D *Gaus(const char *name, double mean, int n = 20000, int nbins = 100)
{
   TH1D *h = new TH1D(name, name, nbins, -5, 5);
   h->SetDirectory(nullptr);
   TRandom3 rnd(7);
   for (int i = 0; i < n; ++i)
      h->Fill(rnd.Gaus(mean, 1));
   return h;
}

TH1D *Copy(const TH1D *h, const std::function<void(TH1D *)> &change)
{
   TH1D *c = static_cast<TH1D *>(h->Clone());
   c->SetDirectory(nullptr);
   change(c);
   return c;
}

} // namespace

void test_histogram_tests()
{
   const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
   TH1D *ref = Gaus("ref", 0);
   struct TCase {
      const char *what;
      ETest test;
      TH1D *cand;
      EVerdict verdict;
      const char *detail; ///< a part of the detail; "" for any
   } cases[] = {
      {"same contents pass every test", ETest::kChi2, Copy(ref, [](TH1D *) {}), EVerdict::kPass, "identical"},
      {"a shift fails ks", ETest::kKs, Gaus("shifted", 0.1), EVerdict::kFail, ""},
      {"10% more in every bin fails norm", ETest::kNorm, Copy(ref, [](TH1D *h) { h->Scale(1.1); }), EVerdict::kFail,
       "integral"},
      {"10% more in every bin passes ks", ETest::kKs, Copy(ref, [](TH1D *h) { h->Scale(1.1); }), EVerdict::kPass, ""},
      {"one bin changed: exact names it", ETest::kExact,
       Copy(ref, [](TH1D *h) { h->SetBinContent(40, h->GetBinContent(40) + 1); }), EVerdict::kFail,
       "first differing bin 40 (x -1.05)"},
      {"a bin that was empty: maxrel infinite", ETest::kMaxRel, Copy(ref, [](TH1D *h) { h->SetBinContent(1, 3); }),
       EVerdict::kFail, "bin 1"},
      {"negative bins: chi2 cannot be run", ETest::kChi2,
       Copy(ref, [](TH1D *h) { h->SetBinContent(2, -1); h->SetBinContent(60, h->GetBinContent(60) + 50); }),
       EVerdict::kUntestable, "negative contents"},
      {"a NaN bin: ks cannot be run", ETest::kKs, Copy(ref, [=](TH1D *h) { h->SetBinContent(50, nan); }),
       EVerdict::kUntestable, "NaN or infinite integral"},
      {"an infinite bin: norm cannot be run", ETest::kNorm, Copy(ref, [=](TH1D *h) { h->SetBinContent(50, inf); }),
       EVerdict::kUntestable, "NaN or infinite integral"},
      {"an infinite bin: maxrel cannot be run", ETest::kMaxRel,
       Copy(ref, [=](TH1D *h) { h->SetBinContent(50, inf); }), EVerdict::kUntestable, "bin 50"},
   };
   for (const TCase &c : cases) {
      TTestResult r = RunTest(c.test, *ref, *c.cand, DefaultThreshold(c.test));
      const bool ok = r.verdict == c.verdict && r.detail.find(c.detail) != std::string::npos;
      if (!ok)
         std::cerr << c.what << ": " << VerdictName(r.verdict) << " metric " << r.metric << " (" << r.detail << ")"
                   << std::endl;
      EXPECT_TRUE(ok);
   }
   // Nothing in range on both sides, other overflows: the shape tests have nothing to read.
   TH1D a("a", "", 10, 0, 1), b("b", "", 10, 0, 1);
   a.SetDirectory(nullptr);
   b.SetDirectory(nullptr);
   a.Fill(2.0, 5);
   b.Fill(2.0, 7);
   EXPECT_EQ(VerdictName(RunTest(ETest::kKs, a, b, 0.01).verdict), std::string("untestable"));
   EXPECT_EQ(RunTest(ETest::kKs, a, b, 0.01).detail, std::string("empty"));
   EXPECT_EQ(VerdictName(RunTest(ETest::kExact, a, b, 0).verdict), std::string("fail"));
   // The direction of each threshold: probabilities fail below, deviations above.
   EXPECT_EQ(VerdictName(RunTest(ETest::kNorm, *ref, *cases[2].cand, 0.2).verdict), std::string("pass"));
   EXPECT_EQ(VerdictName(RunTest(ETest::kKs, *ref, *cases[1].cand, 0).verdict), std::string("pass"));

   // Binnings: the first difference named.
   std::string why;
   TH1D *coarse = Gaus("coarse", 0, 1000, 50);
   EXPECT_TRUE(!SameBinning(*ref, *coarse, why));
   EXPECT_EQ(why, std::string("x axis: 50 bins, reference 100"));
   TH1D shiftedAxis("sa", "", 100, -5, 5.5);
   EXPECT_TRUE(!SameBinning(*ref, shiftedAxis, why) && why.find("x axis: edge 2") == 0);
   TH2D flat("flat", "", 100, -5, 5, 1, 0, 1);
   EXPECT_TRUE(!SameBinning(*ref, flat, why) && why == "2-D, reference 1-D");
   TH2Poly poly("poly", "", 0, 1, 0, 1);
   poly.AddBin(0, 0, 1, 1);
   poly.Fill(0.5, 0.5);
   TH2Poly poly2("poly2", "", 0, 1, 0, 1);
   poly2.AddBin(0, 0, 1, 1);
   poly2.Fill(0.5, 0.5, 2);
   EXPECT_EQ(RunTest(ETest::kChi2, poly, poly2, 0.01).detail, std::string("polygon bins"));
   dltest::Finish("test_histogram_tests");
}
