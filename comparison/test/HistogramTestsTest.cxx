// The comparison's tests on pairs made for each rule: the metric, the
// verdict, and the reason given when a pair cannot be tested (nothing in
// range, NaN or infinite contents, negative bins for chi2, polygon bins),
// the first differing cell wherever it lies, other binnings.
#include "../inc/HistogramTests.h"

#include "TH1D.h"
#include "TH2D.h"
#include "TH2Poly.h"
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
      {"a NaN bin: ks cannot be run", ETest::kKs, Copy(*ref, [=](TH1D &h) { h.SetBinContent(50, nan); }),
       EVerdict::kUntestable, "NaN or infinite integral"},
      {"an infinite bin: norm cannot be run", ETest::kNorm, Copy(*ref, [=](TH1D &h) { h.SetBinContent(50, inf); }),
       EVerdict::kUntestable, "NaN or infinite integral"},
      {"an infinite bin: maxrel cannot be run", ETest::kMaxRel,
       Copy(*ref, [=](TH1D &h) { h.SetBinContent(50, inf); }), EVerdict::kUntestable, "bin 50"},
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
