// The comparison's tests on pairs made for each rule, a table of cases: the
// metric, the verdict, and the reason given when a pair cannot be tested
// (nothing in range, negative bins for chi2, polygon bins, ks of a profile),
// NaN or infinite bins on one side failing every test, changes in the flow
// bins alone failing exact and norm, the first differing bin, other
// binnings and other labels, and the chi2 option each kind of side takes.
#include "../harness/TestHarness.h"

#include "../../comparison/inc/HistogramTests.h"
#include "../../comparison/inc/PairComparison.h"

#include "TH1D.h"
#include "TH2D.h"
#include "TH2Poly.h"
#include "TNamed.h"
#include "TProfile.h"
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
      // No false green: a NaN or an infinity on one side fails each test, named.
      {"a NaN bin on one side fails ks", ETest::kKs, Copy(ref, [=](TH1D *h) { h->SetBinContent(50, nan); }),
       EVerdict::kFail, "NaN in bin 50 (x -0.05), reference"},
      {"a NaN bin on one side fails chi2", ETest::kChi2, Copy(ref, [=](TH1D *h) { h->SetBinContent(50, nan); }),
       EVerdict::kFail, "NaN in bin 50"},
      {"an infinite bin on one side fails norm", ETest::kNorm,
       Copy(ref, [=](TH1D *h) { h->SetBinContent(50, inf); }), EVerdict::kFail, "inf in bin 50"},
      {"an infinite overflow on one side fails maxrel", ETest::kMaxRel,
       Copy(ref, [=](TH1D *h) { h->SetBinContent(101, -inf); }), EVerdict::kFail, "-inf in bin 101 (overflow)"},
      // Flow bins count in exact and norm; the shape tests read the range only.
      {"a count in the underflow alone: exact fails", ETest::kExact,
       Copy(ref, [](TH1D *h) { h->SetBinContent(0, 3); }), EVerdict::kFail, "bin 0 (underflow)"},
      {"flows moved: norm fails", ETest::kNorm,
       Copy(ref, [](TH1D *h) { h->SetBinContent(0, h->GetBinContent(0) + 2000); }), EVerdict::kFail, "integral"},
      {"flows moved: ks stays in range", ETest::kKs,
       Copy(ref, [](TH1D *h) { h->SetBinContent(0, h->GetBinContent(0) + 2000); }), EVerdict::kPass, ""},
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

   // Labels are part of the binning: a renamed label is another bin.
   TH1D la("la", "", 3, 0, 3), lb("lb", "", 3, 0, 3);
   for (TH1D *h : {&la, &lb}) {
      h->SetDirectory(nullptr);
      h->GetXaxis()->SetBinLabel(1, "ok");
      h->GetXaxis()->SetBinLabel(2, "warn");
      h->GetXaxis()->SetBinLabel(3, "bad");
      h->Fill("ok", 5);
   }
   lb.GetXaxis()->SetBinLabel(3, "fatal");
   EXPECT_TRUE(!SameBinning(la, lb, why) && why.find("other labels: x axis bin 3 \"fatal\", reference \"bad\"") == 0);
   const TPairResult relabelled = ComparePair(la, lb, WithDefaultThresholds({ETest::kExact}));
   EXPECT_TRUE(relabelled.status == EPairStatus::kOtherBinning && relabelled.Differs());
   EXPECT_TRUE(SameBinning(la, *static_cast<TH1D *>(la.Clone()), why));

   // The chi2 option from what each side holds: the core's probability is
   // ROOT's with "UU" for counts (also when stored with Sumw2), "UW" with the
   // counted side first, "WW" for two weighted sides and for profiles.
   TH1D *c1 = Gaus("c1", 0, 5000), *c2 = Gaus("c2", 0.03, 3000);
   c2->Sumw2(); // counts with their sums of squares: still counts
   TH1D *w2 = Copy(c2, [](TH1D *h) { h->Scale(0.5); });
   TH1D *w1 = Copy(c1, [](TH1D *h) { h->Scale(2.0); });
   struct TOption {
      const char *what;
      const TH1 *a, *b;
      double root;
   } options[] = {
      {"counts, counts with Sumw2: UU", c1, c2, c1->Chi2Test(c2, "UU")},
      {"counts, weighted: UW", c1, w2, c1->Chi2Test(w2, "UW")},
      {"weighted, counts: UW, the counted side first", w1, c2, c2->Chi2Test(w1, "UW")},
      {"weighted, weighted: WW", w1, w2, w1->Chi2Test(w2, "WW")},
   };
   for (const TOption &o : options) {
      const TTestResult r = RunTest(ETest::kChi2, *o.a, *o.b, 0.01);
      if (r.metric != o.root)
         std::cerr << o.what << ": " << r.metric << " vs ROOT " << o.root << std::endl;
      EXPECT_TRUE(r.metric == o.root);
   }
   TProfile pa("pa", "", 20, 0, 1), pb("pb", "", 20, 0, 1);
   TRandom3 prnd(3);
   for (TProfile *p : {&pa, &pb}) {
      p->SetDirectory(nullptr);
      for (int i = 0; i < 4000; ++i) {
         const double x = prnd.Uniform();
         p->Fill(x, x + prnd.Gaus(0, 0.1));
      }
   }
   EXPECT_EQ(RunTest(ETest::kChi2, pa, pb, 0.01).metric, pa.Chi2Test(&pb, "WW"));
   const TTestResult pks = RunTest(ETest::kKs, pa, pb, 0.01), pnorm = RunTest(ETest::kNorm, pa, pb, 0.05);
   EXPECT_TRUE(pks.verdict == EVerdict::kUntestable && pks.detail.find("profile") == 0);
   EXPECT_TRUE(pnorm.verdict == EVerdict::kUntestable && pnorm.detail.find("profile") == 0);

   // The pair's verdict: untestable names each test and why; a failure wins.
   TPairResult empty = ComparePair(a, b, ShapeTests());
   EXPECT_TRUE(empty.status == EPairStatus::kUntestable && empty.reason == "ks: empty; chi2: empty" && !empty.Differs());
   TPairResult flows = ComparePair(a, b, WithDefaultThresholds({ETest::kKs, ETest::kChi2, ETest::kNorm}));
   EXPECT_TRUE(flows.status == EPairStatus::kFail && flows.Differs());
   EXPECT_EQ(NotAHistogram(nullptr), std::string("cannot be read"));
   TNamed tree("t", "");
   EXPECT_EQ(NotAHistogram(&tree), std::string("not a histogram: TNamed"));
   EXPECT_EQ(NotAHistogram(ref), std::string(""));
   dltest::Finish("test_histogram_tests");
}
