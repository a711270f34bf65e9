// The example data: every family the procedures and drivers read is there with
// the shape they expect, the content is the same on every generation, and runs
// differ.
#include "harness/TestHarness.h"

#include "../examples/MakeExampleData.C"

#include "TF1.h"
#include "TFile.h"
#include "TH2.h"
#include "TKey.h"
#include "TPRegexp.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using namespace dltest;

/// The histograms of a file under the names a pattern selects, in key order.
static std::vector<TH1 *> Matching(TFile *f, const char *pattern)
{
   std::vector<TH1 *> found;
   TPRegexp reg(pattern);
   TIter next(f->GetListOfKeys());
   while (TKey *key = static_cast<TKey *>(next())) {
      if (!TString(key->GetName()).Contains(reg))
         continue;
      TH1 *h = dynamic_cast<TH1 *>(f->Get(key->GetName()));
      if (h && h->GetEntries() > 0)
         found.push_back(h);
   }
   return found;
}

/// The first fitted function stored with a histogram, or null.
static TF1 *StoredFit(TH1 *h)
{
   TIter next(h ? h->GetListOfFunctions() : nullptr);
   while (TObject *obj = next())
      if (obj->InheritsFrom(TF1::Class()))
         return static_cast<TF1 *>(obj);
   return nullptr;
}

static void CheckResponseFamilies(TFile *f)
{
   // The default DrawList call: 14 maps on its 7 x 2 canvas, 100 x 200 bins, x the pad-relative position.
   std::vector<TH1 *> xrc = Matching(f, "^pad_X_RC*");
   EXPECT_EQ(xrc.size(), size_t(14));
   std::set<std::string> names;
   for (TH1 *h : xrc) {
      names.insert(h->GetName());
      EXPECT_TRUE(h->InheritsFrom(TH2::Class()));
      EXPECT_EQ(h->GetNbinsX(), 100);
      EXPECT_EQ(h->GetNbinsY(), 200);
      EXPECT_EQ(h->GetXaxis()->GetXmin(), -0.5);
      EXPECT_EQ(h->GetXaxis()->GetXmax(), 0.5);
      EXPECT_TRUE(h->GetYaxis()->GetXmin() < -0.4 && h->GetYaxis()->GetXmax() > 0.6);
      EXPECT_TRUE(std::string(h->GetXaxis()->GetTitle()) != "" && std::string(h->GetYaxis()->GetTitle()) != "");
   }
   for (int g = 1; g <= 7; ++g) {
      EXPECT_TRUE(names.count(Form("pad_X_RCInnerp%d", g)));
      EXPECT_TRUE(names.count(Form("pad_X_RCOuterp%d", g)));
   }

   // The twelve families of DrawPadsAll, DrawPads' "^RC" and DrawQbrG's "d.*13": 2-D maps in
   // -0.5..0.5 (the range of the slice polynomials), each fitting its grid.
   const char *families[] = {"^pad_X_MC",    "^pad_X_RC",     "^pad_phiL_RC", "^pad_eta_RC",  "^pad_zL_RC",
                             "^pad_AdcL_RC", "^tmbk_X_MC",    "^tmbk_X_RC",   "^tmbk_phiL_RC", "^tmbk_eta_RC",
                             "^tmbk_zL_RC",  "^tmbk_AdcL_RC", "^RC",          "d.*13"};
   for (const char *pattern : families) {
      std::vector<TH1 *> hs = Matching(f, pattern);
      EXPECT_TRUE(!hs.empty() && hs.size() <= 14);
      for (TH1 *h : hs)
         EXPECT_TRUE(h->InheritsFrom(TH2::Class()) && h->GetXaxis()->GetXmin() == -0.5 &&
                     h->GetXaxis()->GetXmax() == 0.5);
      if (hs.empty())
         std::cerr << "no histograms for " << pattern << std::endl;
   }
}

static void CheckSliceShapes(TFile *f)
{
   // What the slice parametrisation sees in the default y range: an S-shaped mean and a
   // width largest at the pad centre.
   TH2 *h = static_cast<TH2 *>(f->Get("pad_X_RCInnerp1"));
   h->GetYaxis()->SetRangeUser(-0.4, 0.6);
   h->FitSlicesY(nullptr, 0, -1, 0, "QNR");
   TH1 *mu = static_cast<TH1 *>(gDirectory->Get("pad_X_RCInnerp1_1"));
   TH1 *sigma = static_cast<TH1 *>(gDirectory->Get("pad_X_RCInnerp1_2"));
   EXPECT_TRUE(mu && sigma);
   if (!mu || !sigma)
      return;
   auto at = [](TH1 *s, double x) { return s->GetBinContent(s->FindBin(x)); };
   EXPECT_TRUE(at(mu, 0.25) - at(mu, -0.25) > 0.15);
   EXPECT_TRUE(at(mu, -0.48) > at(mu, -0.25) && at(mu, 0.48) < at(mu, 0.25));
   EXPECT_TRUE(at(sigma, 0.0) > 1.3 * at(sigma, -0.45) && at(sigma, 0.0) > 1.3 * at(sigma, 0.45));
   // Smooth in x: a polynomial of modest order describes the mean within its errors.
   TF1 pol("pol7test", "pol7", -0.5, 0.5);
   mu->Fit(&pol, "Q0N");
   EXPECT_TRUE(pol.GetProb() > 0.001);
}

static void CheckOneDimensionalFamilies(TFile *f, const char *opt)
{
   // DrawFits: the four patterns, each with "%s_1" overlays that carry a fitted function.
   const char *fits[] = {"InnerPad%sNoiseConv", "OuterPad%sNoiseConv", "InnerTime%sFWHMNoise", "OuterTime%sFWHMNoise"};
   for (const char *form : fits) {
      TString pattern = Form(form, opt);
      std::vector<TH1 *> hs = Matching(f, pattern);
      EXPECT_TRUE(!hs.empty() && hs.size() <= 14);
      TH1 *overlay = dynamic_cast<TH1 *>(f->Get(pattern + "_1"));
      TF1 *fit = StoredFit(overlay);
      EXPECT_TRUE(fit && fit->GetNDF() > 0 && fit->GetParError(0) > 0);
      if (!fit)
         std::cerr << "no fitted overlay for " << pattern << std::endl;
   }
   // DrawFAll: the eight patterns, plain and with the select text "B"; profiles under "_p".
   const char *io[2] = {"Inner", "Outer"};
   const char *x[2] = {"", "X"};
   const char *pt[2] = {"Time", "Pad"};
   const char *fo[2] = {"SigmaSqSpread", "SigmaSQ"};
   for (int ix = 0; ix < 2; ++ix)
      for (int ip = 0; ip < 2; ++ip)
         for (int i = 0; i < 2; ++i)
            for (const char *select : {"", "B", "_p"}) {
               TString pattern = Form("^%s%s%s%s%s%s.*$", io[i], x[ix], pt[ip], opt, fo[ip], select);
               std::vector<TH1 *> hs = Matching(f, pattern);
               EXPECT_TRUE(!hs.empty());
               if (hs.empty())
                  std::cerr << "nothing for " << pattern << std::endl;
            }
   // DrawFList's cap at 2 has something to cap in the time families.
   for (const char *prefix : {"^InnerTime", "^OuterTime"}) {
      double maximum = 0;
      for (TH1 *h : Matching(f, prefix))
         maximum = std::max(maximum, h->GetMaximum());
      EXPECT_TRUE(maximum > 2);
   }
}

static void CheckLaser(TFile *f, double dv)
{
   // What DrawLaser selects: "SL" names without "_", 1-D and 2-D, each with a fitted "%s_1".
   std::vector<TH1 *> laser;
   for (TH1 *h : Matching(f, "^SL.*"))
      if (!TString(h->GetName()).Contains("_"))
         laser.push_back(h);
   EXPECT_TRUE(laser.size() >= 4);
   int oneD = 0, twoD = 0;
   for (TH1 *h : laser) {
      (h->GetDimension() == 2 ? twoD : oneD)++;
      TF1 *fit = StoredFit(dynamic_cast<TH1 *>(f->Get(TString(h->GetName()) + "_1")));
      EXPECT_TRUE(fit && fit->GetNDF() > 0 && fit->GetParError(0) > 0 &&
                  fit->GetChisquare() / fit->GetNDF() < 3);
      if (!fit)
         std::cerr << "no fitted overlay for " << h->GetName() << std::endl;
   }
   EXPECT_TRUE(oneD >= 2 && twoD >= 2);
   // Parameter 0 of the drift-velocity fits is the drift velocity of the run.
   for (const char *name : {"SLDV_1", "SLDVEast_1"}) {
      TF1 *fit = StoredFit(dynamic_cast<TH1 *>(f->Get(name)));
      EXPECT_TRUE(fit && std::abs(fit->GetParameter(0) - dv) < 0.01);
   }
}

/// Bin contents of every histogram of a file, by name.
static std::map<std::string, std::vector<double>> Contents(TFile *f)
{
   std::map<std::string, std::vector<double>> all;
   TIter next(f->GetListOfKeys());
   while (TKey *key = static_cast<TKey *>(next())) {
      TH1 *h = dynamic_cast<TH1 *>(key->ReadObj());
      if (!h)
         continue;
      std::vector<double> &v = all[key->GetName()];
      for (int b = 0; b < h->GetNcells(); ++b)
         v.push_back(h->GetBinContent(b));
      v.push_back(h->GetEntries());
   }
   return all;
}

void test_example_data()
{
   MakeExampleData("a/run1/tpc.root", 1);
   MakeExampleData("b/run1/tpc.root", 1);
   MakeExampleData("c/run2/tpc.root", 2);
   TFile *a = TFile::Open("a/run1/tpc.root");
   TFile *b = TFile::Open("b/run1/tpc.root");
   TFile *c = TFile::Open("c/run2/tpc.root");
   EXPECT_TRUE(a && !a->IsZombie() && b && !b->IsZombie() && c && !c->IsZombie());
   if (!a || !b || !c)
      return Finish("test_example_data");

   CheckResponseFamilies(a);
   CheckSliceShapes(a);
   CheckOneDimensionalFamilies(a, "Rc");
   CheckOneDimensionalFamilies(a, "Mc");
   CheckLaser(a, TpcExampleData::ConditionsOf(1).dv);
   CheckLaser(c, TpcExampleData::ConditionsOf(2).dv);

   // Two generations of one run are the same, histogram for histogram and bin for bin.
   auto ca = Contents(a), cb = Contents(b), cc = Contents(c);
   EXPECT_TRUE(ca.size() > 100);
   EXPECT_TRUE(ca == cb);
   // Another run: the same names, other contents, and a gain that moves the widths by percents.
   EXPECT_EQ(ca.size(), cc.size());
   EXPECT_TRUE(ca != cc);
   double wa = static_cast<TH1 *>(a->Get("OuterPadRcNoiseConv"))->GetMean();
   double wc = static_cast<TH1 *>(c->Get("OuterPadRcNoiseConv"))->GetMean();
   EXPECT_TRUE(std::abs(wa / wc - 1) > 0.01 && std::abs(wa / wc - 1) < 0.1);

   // DrawList's default family fills the default grid (a fresh handle: the checks above
   // have read many histograms into memory).
   TFile *fresh = TFile::Open("a/run1/tpc.root");
   fresh->cd();
   std::string out = Capture([] { DrawList("^pad_X_RC*", "", 7, 2, 0, 0, -0.4, 0.6, 9, kFALSE); });
   EXPECT_TEXT(out, "no. of histograms 14 nx x ny 7 x 2\n");
   std::vector<TH1 *> pads = PadHistograms(FindCanvas("pad_X_RC"));
   EXPECT_EQ(pads.size(), size_t(14));
   EXPECT_TRUE(pads.size() == 14 && pads.front() && pads.back() &&
               std::string(pads.front()->GetName()) == "pad_X_RCInnerp1" &&
               std::string(pads.back()->GetName()) == "pad_X_RCOuterp7");

   // A file that cannot be written is reported, and nothing is left behind.
   std::string bad = Capture([] { MakeExampleData("", 1); });
   EXPECT_TRUE(Contains(bad, "Error in <MakeExampleData>"));
   { std::ofstream("plainfile") << "not a folder\n"; }
   bad = Capture([] { MakeExampleData("plainfile/run9/tpc.root", 9); });
   EXPECT_TRUE(Contains(bad, "Error in <MakeExampleData>"));
   EXPECT_TRUE(!FileExists("plainfile/run9/tpc.root"));

   Finish("test_example_data");
}
