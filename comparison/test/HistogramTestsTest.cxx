// The comparison's tests on pairs made for each rule: the metric, the
// verdict, and the reason given when a pair cannot be tested (nothing in
// range, negative bins for chi2, polygon bins, ks and norm of a profile);
// NaN or infinite cells on one side failing every test; changes in the flow
// bins alone failing exact and norm; the first differing cell wherever it
// lies; other binnings and other labels; the chi2 option each kind of side
// takes; and a pair's verdict (ComparePair).
#include "../inc/HistogramTests.h"
#include "../inc/PairComparison.h"

#include "TH1D.h"
#include "TH2D.h"
#include "TH2Poly.h"
#include "TNamed.h"
#include "TProfile.h"
#include "TH3D.h"
#include "TRandom3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

using namespace CompareRunsLib;

std::unique_ptr<TH1D> Gaus(const char *name, double mean, int n = 20000, int nbins = 100)
{
   auto h = std::make_unique<TH1D>(name, name, nbins, -5, 5);
   h->SetDirectory(nullptr);
   TRandom3 rnd(7);
   for (int i = 0; i < n; ++i)
      h->Fill(rnd.Gaus(mean, 1));
   return h;
}

std::unique_ptr<TH1D> Copy(const TH1D &h, const std::function<void(TH1D &)> &change)
{
   std::unique_ptr<TH1D> c(static_cast<TH1D *>(h.Clone()));
   c->SetDirectory(nullptr);
   change(*c);
   return c;
}

TEST(HistogramTests, VerdictsAndReasons)
{
   const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
   const std::unique_ptr<TH1D> ref = Gaus("ref", 0);
   struct TCase {
      const char *what;
      ETest test;
      std::unique_ptr<TH1D> cand;
      EVerdict verdict;
      const char *detail; ///< a part of the detail; "" for any
   };
   TCase cases[] = {
      {"same contents pass every test", ETest::kChi2, Copy(*ref, [](TH1D &) {}), EVerdict::kPass, "identical"},
      {"a shift fails ks", ETest::kKs, Gaus("shifted", 0.1), EVerdict::kFail, ""},
      {"10% more in every bin fails norm", ETest::kNorm, Copy(*ref, [](TH1D &h) { h.Scale(1.1); }),
       EVerdict::kFail, "integral"},
      {"10% more in every bin passes ks", ETest::kKs, Copy(*ref, [](TH1D &h) { h.Scale(1.1); }), EVerdict::kPass,
       ""},
      {"one bin changed: exact names it", ETest::kExact,
       Copy(*ref, [](TH1D &h) { h.SetBinContent(40, h.GetBinContent(40) + 1); }), EVerdict::kFail,
       "first differing bin 40 (x -1.05)"},
      {"a bin that was empty: maxrel infinite", ETest::kMaxRel, Copy(*ref, [](TH1D &h) { h.SetBinContent(1, 3); }),
       EVerdict::kFail, "bin 1"},
      {"negative bins: chi2 cannot be run", ETest::kChi2,
       Copy(*ref,
            [](TH1D &h) {
               h.SetBinContent(2, -1);
               h.SetBinContent(60, h.GetBinContent(60) + 50);
            }),
       EVerdict::kUntestable, "negative contents"},
      // No false green: a NaN or an infinity on one side fails each test, named.
      {"a NaN bin on one side fails ks", ETest::kKs, Copy(*ref, [=](TH1D &h) { h.SetBinContent(50, nan); }),
       EVerdict::kFail, "NaN in bin 50 (x -0.05), reference"},
      {"a NaN bin on one side fails chi2", ETest::kChi2, Copy(*ref, [=](TH1D &h) { h.SetBinContent(50, nan); }),
       EVerdict::kFail, "NaN in bin 50"},
      {"an infinite bin on one side fails norm", ETest::kNorm,
       Copy(*ref, [=](TH1D &h) { h.SetBinContent(50, inf); }), EVerdict::kFail, "inf in bin 50"},
      {"an infinite overflow on one side fails maxrel", ETest::kMaxRel,
       Copy(*ref, [=](TH1D &h) { h.SetBinContent(101, -inf); }), EVerdict::kFail, "-inf in bin 101 (overflow)"},
      // Flow bins count in exact and norm; the shape tests read the range only.
      {"a count in the underflow alone: exact fails", ETest::kExact,
       Copy(*ref, [](TH1D &h) { h.SetBinContent(0, 3); }), EVerdict::kFail, "bin 0 (underflow)"},
      {"flows moved: norm fails", ETest::kNorm,
       Copy(*ref, [](TH1D &h) { h.SetBinContent(0, h.GetBinContent(0) + 2000); }), EVerdict::kFail, "integral"},
      {"flows moved: ks stays in range", ETest::kKs,
       Copy(*ref, [](TH1D &h) { h.SetBinContent(0, h.GetBinContent(0) + 2000); }), EVerdict::kPass, ""},
   };
   for (const TCase &c : cases) {
      const TTestResult r = RunTest(c.test, *ref, *c.cand, DefaultThreshold(c.test));
      EXPECT_EQ(r.verdict, c.verdict) << c.what << ": " << VerdictName(r.verdict) << " (" << r.detail << ")";
      EXPECT_NE(r.detail.find(c.detail), std::string::npos) << c.what << ": " << r.detail;
   }
   // The direction of each threshold: probabilities fail below, deviations above.
   EXPECT_EQ(RunTest(ETest::kNorm, *ref, *cases[2].cand, 0.2).verdict, EVerdict::kPass);
   EXPECT_EQ(RunTest(ETest::kKs, *ref, *cases[1].cand, 0).verdict, EVerdict::kPass);
}

TEST(HistogramTests, NothingInRangeLeavesTheShapeTestsNothingToRead)
{
   TH1D a("a", "", 10, 0, 1), b("b", "", 10, 0, 1);
   a.SetDirectory(nullptr);
   b.SetDirectory(nullptr);
   a.Fill(2.0, 5);
   b.Fill(2.0, 7);
   const TTestResult ks = RunTest(ETest::kKs, a, b, 0.01);
   EXPECT_EQ(ks.verdict, EVerdict::kUntestable);
   EXPECT_EQ(ks.detail, "empty");
   EXPECT_EQ(RunTest(ETest::kExact, a, b, 0).verdict, EVerdict::kFail);
}

// exact counts every cell, under- and overflows included: one changed cell,
// wherever it lies (the first, the last in range, the last of all), is one
// difference, and the first named.
TEST(HistogramTests, ExactSeesEveryCell)
{
   TH1D h1("h1", "", 10, 0, 1);
   TH2D h2("h2", "", 4, 0, 1, 3, 0, 1);
   TH3D h3("h3", "", 2, 0, 1, 2, 0, 1, 2, 0, 1);
   for (TH1 *h : std::initializer_list<TH1 *>{&h1, &h2, &h3}) {
      h->SetDirectory(nullptr);
      for (int i = 0; i < h->GetNcells(); ++i)
         h->SetBinContent(i, 1 + i % 3);
      const int last = h->GetNcells() - 1;
      const int lastInRange = h->GetBin(h->GetNbinsX(), std::max(1, h->GetNbinsY()), std::max(1, h->GetNbinsZ()));
      for (int cell : {0, 1, lastInRange, last}) {
         std::unique_ptr<TH1> cand(static_cast<TH1 *>(h->Clone()));
         cand->SetDirectory(nullptr);
         cand->SetBinContent(cell, cand->GetBinContent(cell) + 0.5);
         const TTestResult r = RunTest(ETest::kExact, *h, *cand, 0);
         EXPECT_EQ(r.verdict, EVerdict::kFail) << h->GetName() << " cell " << cell;
         EXPECT_EQ(r.metric, 1) << h->GetName() << " cell " << cell;
         // The same cell once more, changed in its error only.
         std::unique_ptr<TH1> err(static_cast<TH1 *>(h->Clone()));
         err->SetDirectory(nullptr);
         err->SetBinError(cell, 7);
         EXPECT_EQ(RunTest(ETest::kExact, *h, *err, 0).metric, 1) << h->GetName() << " error of cell " << cell;
      }
      // Every cell changed: all counted.
      std::unique_ptr<TH1> all(static_cast<TH1 *>(h->Clone()));
      all->SetDirectory(nullptr);
      all->Scale(2);
      EXPECT_EQ(RunTest(ETest::kExact, *h, *all, 0).metric, h->GetNcells()) << h->GetName();
      EXPECT_EQ(RunTest(ETest::kExact, *h, *h, 0).verdict, EVerdict::kPass) << h->GetName();
   }
}

TEST(HistogramTests, BinningsNameTheFirstDifference)
{
   const std::unique_ptr<TH1D> ref = Gaus("ref", 0);
   std::string why;
   const std::unique_ptr<TH1D> coarse = Gaus("coarse", 0, 1000, 50);
   EXPECT_FALSE(SameBinning(*ref, *coarse, why));
   EXPECT_EQ(why, "x axis: 50 bins, reference 100");
   TH1D shiftedAxis("sa", "", 100, -5, 5.5);
   shiftedAxis.SetDirectory(nullptr);
   EXPECT_FALSE(SameBinning(*ref, shiftedAxis, why));
   EXPECT_EQ(why.find("x axis: edge 2"), 0u) << why;
   TH2D flat("flat", "", 100, -5, 5, 1, 0, 1);
   flat.SetDirectory(nullptr);
   EXPECT_FALSE(SameBinning(*ref, flat, why));
   EXPECT_EQ(why, "2-D, reference 1-D");
   EXPECT_TRUE(SameBinning(*ref, *Gaus("same", 1), why));
}

TEST(HistogramTests, PolygonBinsCannotBeTested)
{
   TH2Poly poly("poly", "", 0, 1, 0, 1), poly2("poly2", "", 0, 1, 0, 1);
   for (TH2Poly *p : {&poly, &poly2}) {
      p->SetDirectory(nullptr);
      p->AddBin(0, 0, 1, 1);
   }
   poly.Fill(0.5, 0.5);
   poly2.Fill(0.5, 0.5, 2);
   const TTestResult r = RunTest(ETest::kChi2, poly, poly2, 0.01);
   EXPECT_EQ(r.verdict, EVerdict::kUntestable);
   EXPECT_EQ(r.detail, "polygon bins");
}

// Labels are part of the binning: a renamed label is another bin.
TEST(HistogramTests, LabelsArePartOfTheBinning)
{
   TH1D la("la", "", 3, 0, 3), lb("lb", "", 3, 0, 3);
   for (TH1D *h : {&la, &lb}) {
      h->SetDirectory(nullptr);
      h->GetXaxis()->SetBinLabel(1, "ok");
      h->GetXaxis()->SetBinLabel(2, "warn");
      h->GetXaxis()->SetBinLabel(3, "bad");
      h->Fill("ok", 5);
   }
   std::string why;
   EXPECT_TRUE(SameBinning(la, lb, why));
   lb.GetXaxis()->SetBinLabel(3, "fatal");
   EXPECT_FALSE(SameBinning(la, lb, why));
   EXPECT_EQ(why, "other labels: x axis bin 3 \"fatal\", reference \"bad\"");
   const TPairResult r = ComparePair(la, lb, WithDefaultThresholds({ETest::kExact}));
   EXPECT_EQ(r.status, EPairStatus::kOtherBinning);
   EXPECT_TRUE(r.Differs());
   EXPECT_TRUE(r.tests.empty());
}

// The chi2 option from what each side holds: the core's probability is
// ROOT's with "UU" for counts (also when stored with Sumw2), "UW" with the
// counted side first, "WW" for two weighted sides and for profiles.
TEST(HistogramTests, Chi2OptionFromWhatEachSideHolds)
{
   const std::unique_ptr<TH1D> c1 = Gaus("c1", 0, 5000), c2 = Gaus("c2", 0.03, 3000);
   c2->Sumw2(); // counts with their sums of squares: still counts
   const std::unique_ptr<TH1D> w2 = Copy(*c2, [](TH1D &h) { h.Scale(0.5); });
   const std::unique_ptr<TH1D> w1 = Copy(*c1, [](TH1D &h) { h.Scale(2.0); });
   struct TOption {
      const char *what;
      const TH1 *a, *b;
      double root;
   } options[] = {
      {"counts, counts with Sumw2: UU", c1.get(), c2.get(), c1->Chi2Test(c2.get(), "UU")},
      {"counts, weighted: UW", c1.get(), w2.get(), c1->Chi2Test(w2.get(), "UW")},
      {"weighted, counts: UW, the counted side first", w1.get(), c2.get(), c2->Chi2Test(w1.get(), "UW")},
      {"weighted, weighted: WW", w1.get(), w2.get(), w1->Chi2Test(w2.get(), "WW")},
   };
   for (const TOption &o : options)
      EXPECT_EQ(RunTest(ETest::kChi2, *o.a, *o.b, 0.01).metric, o.root) << o.what;
}

// A profile's bins are means: chi2 as TProfile::Chi2Test compares them,
// ks and norm cannot read them.
TEST(HistogramTests, Profiles)
{
   TProfile pa("pa", "", 20, 0, 1), pb("pb", "", 20, 0, 1);
   TRandom3 rnd(3);
   for (TProfile *p : {&pa, &pb}) {
      p->SetDirectory(nullptr);
      for (int i = 0; i < 4000; ++i) {
         const double x = rnd.Uniform();
         p->Fill(x, x + rnd.Gaus(0, 0.1));
      }
   }
   EXPECT_EQ(RunTest(ETest::kChi2, pa, pb, 0.01).metric, pa.Chi2Test(&pb, "WW"));
   for (ETest t : {ETest::kKs, ETest::kNorm}) {
      const TTestResult r = RunTest(t, pa, pb, DefaultThreshold(t));
      EXPECT_EQ(r.verdict, EVerdict::kUntestable) << TestName(t);
      EXPECT_EQ(r.detail.find("profile"), 0u) << r.detail;
   }
}

// A pair's verdict: untestable names each test and why; a failure wins.
TEST(PairComparison, VerdictOfThePair)
{
   TH1D a("a", "", 10, 0, 1), b("b", "", 10, 0, 1);
   a.SetDirectory(nullptr);
   b.SetDirectory(nullptr);
   a.Fill(2.0, 5);
   b.Fill(2.0, 7);
   const TPairResult shape = ComparePair(a, b, ShapeTests());
   EXPECT_EQ(shape.status, EPairStatus::kUntestable);
   EXPECT_EQ(shape.reason, "ks: empty; chi2: empty");
   EXPECT_FALSE(shape.Differs());
   const TPairResult withNorm = ComparePair(a, b, WithDefaultThresholds({ETest::kKs, ETest::kChi2, ETest::kNorm}));
   EXPECT_EQ(withNorm.status, EPairStatus::kFail);
   EXPECT_TRUE(withNorm.Differs());
   EXPECT_EQ(withNorm.tests.size(), 3u);
   EXPECT_EQ(ComparePair(a, a, ShapeTests()).status, EPairStatus::kPass);
   EXPECT_EQ(NotAHistogram(nullptr), "cannot be read");
   TNamed other("t", "");
   EXPECT_EQ(NotAHistogram(&other), "not a histogram: TNamed");
   EXPECT_EQ(NotAHistogram(&a), "");
}

TEST(HistogramTests, NamesAndDefaults)
{
   struct TCase {
      ETest test;
      const char *name;
      double threshold;
      bool below;
   };
   for (const TCase &k : {TCase{ETest::kKs, "ks", 0.01, true}, TCase{ETest::kChi2, "chi2", 0.01, true},
                          TCase{ETest::kExact, "exact", 0, false}, TCase{ETest::kMaxRel, "maxrel", 0.1, false},
                          TCase{ETest::kNorm, "norm", 0.05, false}}) {
      EXPECT_STREQ(TestName(k.test), k.name);
      ETest back = ETest::kKs;
      EXPECT_TRUE(TestByName(k.name, back));
      EXPECT_EQ(back, k.test);
      EXPECT_EQ(DefaultThreshold(k.test), k.threshold) << k.name;
      EXPECT_EQ(FailsBelow(k.test), k.below) << k.name;
   }
   ETest t;
   EXPECT_FALSE(TestByName("KS", t));
   EXPECT_FALSE(TestByName("", t));
}

} // namespace
