// DrawFList over runs a physicist tells apart: runs kept in one folder get
// labels of their own (legend, statistics boxes, captions, compare.html), a
// stored fit of a scaled histogram is drawn through its scaled points, the
// pad's axes carry the first file's titles, and every file, from the tenth
// on too, is drawn in a colour of its own that shows on white.
#include "harness/FileFixture.h"
#include "harness/TestHarness.h"

#include "../comparison/inc/FileColours.h"
#include "../comparison/inc/FileLabels.h"

#include "TColor.h"
#include "TF1.h"
#include "TLegendEntry.h"
#include "TMath.h"
#include "TMemFile.h"
#include "TPaveStats.h"
#include "TText.h"

#include <cmath>
#include <set>

using namespace dltest;

static std::string Joined(const std::vector<TString> &v)
{
   std::string s;
   for (const TString &x : v)
      s += (s.empty() ? "" : "|") + std::string(x.Data());
   return s;
}

// Folder labels stay where they differ; files sharing one take the shortest
// trailing part of their names that tells them apart.
static void TestLabelRule()
{
   struct LabelCase {
      std::vector<TString> names;
      const char *labels;
   };
   const std::vector<LabelCase> cases = {
      {{"data/run1.root", "data/run2.root", "data/run3.root"}, "run1.root|run2.root|run3.root"},
      // Different folders: exactly as before.
      {{"a/f.root", "b/f.root", "f.root"}, "a|b|."},
      // Only the files that share a folder change.
      {{"data/run1.root", "other/x.root", "data/run2.root"}, "run1.root|other|run2.root"},
      {{"/d/calib/run1.root", "/d/calib/run2.root"}, "run1.root|run2.root"},
      {{"root://host//data/r1.root", "root://host//data/r2.root"}, "r1.root|r2.root"},
      {{"m1.root", "m2.root"}, "m1.root|m2.root"},
      // The same file name behind a doubled slash: the next longer part.
      {{"data/run1.root", "data//run1.root"}, "data/run1.root|data//run1.root"},
      // A replaced label meeting a folder label that stays moves on past it.
      {{"run1.root/x.root", "data/run1.root", "data/run2.root"}, "run1.root|data/run1.root|run2.root"},
      // Two memory files of one name: nothing in the names tells them apart.
      {{"mem.root", "mem.root", "other/mem.root"}, "mem.root #0|mem.root #1|other"},
      {{"only/one.root"}, "only"},
   };
   for (const LabelCase &lc : cases)
      EXPECT_TEXT(Joined(DrawListLib::FileLabels(lc.names)), lc.labels);
}

/// A Gaussian peak of `height` at 0 (40 bins over -4..4, errors sqrt of the
/// contents) with a Gaussian fitted to it, stored in its list of functions.
static TH1F *FittedPeak(const char *name, double height)
{
   TH1F *h = new TH1F(name, "peak;x [cm];counts", 40, -4, 4);
   for (int b = 1; b <= 40; ++b) {
      const double x = h->GetBinCenter(b);
      h->SetBinContent(b, height * std::exp(-0.5 * x * x));
      h->SetBinError(b, std::sqrt(height * std::exp(-0.5 * x * x)));
   }
   h->SetEntries(1000);
   h->Fit("gaus", "Q0");
   // Drawn with its histogram, as a fit without "0" is.
   h->GetFunction("gaus")->ResetBit(TF1::kNotDraw);
   return h;
}

/// The curves the pad draws over its stack, in file-index order.
static std::vector<TF1 *> PadCurves(TVirtualPad *pad)
{
   std::vector<TF1 *> curves;
   TIter next(pad->GetListOfPrimitives());
   while (TObject *obj = next())
      if (obj->InheritsFrom(TF1::Class()))
         curves.push_back(static_cast<TF1 *>(obj));
   return curves;
}

// Three runs of one folder, each with a stored fit, heights 100, 250, 400.
static void TestThreeRuns()
{
   const double heights[3] = {100, 250, 400};
   for (int r = 0; r < 3; ++r) {
      gSystem->mkdir("data", kTRUE);
      TFile f(Form("data/run%d.root", r + 1), "RECREATE");
      FittedPeak("runpeak", heights[r])->Write();
      f.Close();
      TFile::Open(Form("data/run%d.root", r + 1));
   }
   Capture([] { DrawFList("^runpeak", "", 0, 0); });
   TCanvas *c = FindCanvas("runpeak");
   TVirtualPad *pad = c ? c->GetPad(1) : nullptr;
   TLegend *leg = PadPrimitive<TLegend>(pad);
   THStack *stack = PadPrimitive<THStack>(pad);
   EXPECT_TRUE(leg && stack);
   if (!leg || !stack)
      return;
   const char *labels[3] = {"run1.root", "run2.root", "run3.root"};
   std::vector<std::string> shown;
   TIter nextEntry(leg->GetListOfPrimitives());
   while (TLegendEntry *e = static_cast<TLegendEntry *>(nextEntry()))
      shown.push_back(e->GetLabel());
   EXPECT_TRUE(shown == std::vector<std::string>(labels, labels + 3));

   // The pad's axes are named as the first file's histogram's.
   EXPECT_TEXT(stack->GetHistogram()->GetXaxis()->GetTitle(), "x [cm]");
   EXPECT_TEXT(stack->GetHistogram()->GetYaxis()->GetTitle(), "counts");

   auto checkCurves = [&](const char *when) {
      std::vector<TF1 *> curves = PadCurves(FindCanvas("runpeak")->GetPad(1));
      // Run 1 sets the reference and is not scaled: its own curve is drawn with it.
      EXPECT_EQ(curves.size(), size_t(2));
      for (int r = 0; r < 3; ++r) {
         TFile *f = static_cast<TFile *>(gROOT->GetListOfFiles()->At(r));
         TH1 *h = static_cast<TH1 *>(f->Get("runpeak"));
         TF1 *stored = h->GetFunction("gaus");
         EXPECT_TRUE(stored != nullptr);
         if (!stored)
            continue;
         // The stored fit is the file's as it was fitted.
         EXPECT_TRUE(std::fabs(stored->GetParameter(0) - heights[r]) < 1e-3 * heights[r]);
         // Run 1 is drawn itself and gets its box; a scaled run is shown by a
         // copy without the fit, which takes the box: the file's fit is not
         // hidden, nor anything added beside it.
         EXPECT_EQ(h->GetListOfFunctions()->GetSize(), r == 0 ? 2 : 1);
         EXPECT_EQ(stored->TestBit(TF1::kNotDraw), false);
         TH1 *inStack = static_cast<TH1 *>(PadPrimitive<THStack>(FindCanvas("runpeak")->GetPad(1))->GetHists()->At(r));
         EXPECT_EQ(inStack == h, r == 0);
         EXPECT_TRUE(inStack && inStack->GetFunction("gaus") == (r == 0 ? stored : nullptr));
         // Whatever draws the curve of run r, at its maximum it meets the points.
         TF1 *drawn = r == 0 ? stored : (size_t(r - 1) < curves.size() ? curves[r - 1] : nullptr);
         EXPECT_TRUE(drawn != nullptr);
         if (!drawn)
            continue;
         EXPECT_EQ(drawn->TestBit(TF1::kNotDraw), false);
         EXPECT_EQ(drawn->GetLineColor(), Color_t(r + 1));
         const double xPeak = drawn->GetMaximumX(-4, 4);
         const double point = h->GetBinContent(h->FindBin(xPeak));
         const bool onPoint = std::fabs(drawn->Eval(xPeak) - point) < 0.02 * point;
         EXPECT_TRUE(onPoint);
         if (!onPoint)
            std::cout << when << ": run " << r + 1 << " curve " << drawn->Eval(xPeak) << " point " << point << std::endl;
      }
   };
   checkCurves("first call");

   // Each box names its run in the run's colour.
   for (int r = 0; r < 3; ++r) {
      TH1 *h = static_cast<TH1 *>(stack->GetHists()->At(r));
      TPaveStats *st = static_cast<TPaveStats *>(h->GetListOfFunctions()->FindObject("stats"));
      EXPECT_TRUE(st != nullptr);
      if (!st)
         continue;
      TText *first = static_cast<TText *>(st->GetListOfLines()->First());
      EXPECT_TEXT(first ? first->GetTitle() : "", labels[r]);
      EXPECT_EQ(st->GetTextColor(), Color_t(r + 1));
   }

   // The captions and the summary rows read the same labels; no row says "data".
   const std::string summary = ReadFile("compare.html");
   for (const char *label : labels)
      EXPECT_TRUE(Contains(summary, std::string(">") + label + "<") && Contains(ReadFile("runpeak.html"), label));
   EXPECT_TRUE(!Contains(summary, ">data<"));

   // A second call scales by 1 now: the curves stay at the scale of their points.
   Capture([] { DrawFList("^runpeak", "", 0, 0); });
   checkCurves("second call");

   // The user writes the scaled run's histogram and reads it in a new
   // session: its fit is drawn with it there.
   {
      TH1 *h = static_cast<TH1 *>(static_cast<TFile *>(gROOT->GetListOfFiles()->At(1))->Get("runpeak"));
      TFile kept("kept.root", "RECREATE");
      h->Write();
   }
   const TString src = gSystem->DirName(gSystem->DirName(__FILE__));
   const TString cmd = TString::Format(
      "%s/scripts/root -l -b -q -e 'TFile f(\"kept.root\"); auto h = f.Get<TH1>(\"runpeak\"); "
      "printf(\"hidden %%d\\n\", h->GetFunction(\"gaus\")->TestBit(TF1::kNotDraw));' > kept.txt 2>&1",
      src.Data());
   gSystem->Exec(cmd);
   EXPECT_TRUE(Contains(ReadFile("kept.txt"), "hidden 0"));
   CloseAll();
}

// Files 1 to 9 in ROOT's colours 1 to 9; from the tenth, colours that show on
// white, none repeating within fifty files.
static void TestColours()
{
   std::set<std::vector<int>> seen;
   for (int l = 0; l < 50; ++l) {
      const Color_t color = DrawListLib::FileColor(l);
      if (l < 9)
         EXPECT_EQ(color, Color_t(l + 1));
      TColor *rgb = gROOT->GetColor(color);
      EXPECT_TRUE(rgb != nullptr);
      if (!rgb)
         continue;
      const double luminance = 0.2126 * rgb->GetRed() + 0.7152 * rgb->GetGreen() + 0.0722 * rgb->GetBlue();
      // Yellow, ROOT's colour 5, is the lightest the first nine files keep.
      EXPECT_TRUE(luminance < (l < 9 ? 0.95 : 0.65));
      seen.insert({int(rgb->GetRed() * 255 + 0.5), int(rgb->GetGreen() * 255 + 0.5), int(rgb->GetBlue() * 255 + 0.5)});
   }
   EXPECT_EQ(seen.size(), size_t(50));

   // Ten files in a call: the tenth is not drawn in white.
   for (int l = 0; l < 10; ++l) {
      TMemFile *f = new TMemFile(Form("ten%02d.root", l), "RECREATE");
      f->cd();
      Peak("tenfiles", l + 1);
   }
   Capture([] { DrawFList("^tenfiles", "", 0, 0); });
   THStack *stack = PadPrimitive<THStack>(FindCanvas("tenfiles") ? FindCanvas("tenfiles")->GetPad(1) : nullptr);
   EXPECT_TRUE(stack && stack->GetHists()->GetSize() == 10);
   for (int l = 0; stack && l < stack->GetHists()->GetSize(); ++l) {
      TH1 *h = static_cast<TH1 *>(stack->GetHists()->At(l));
      EXPECT_EQ(h->GetLineColor(), DrawListLib::FileColor(l));
      TColor *rgb = gROOT->GetColor(h->GetLineColor());
      EXPECT_TRUE(rgb && !(rgb->GetRed() > 0.9 && rgb->GetGreen() > 0.9 && rgb->GetBlue() > 0.9));
   }
   CloseAll();
}

void test_fileoverlay_runs()
{
   TestLabelRule();
   TestThreeRuns();
   TestColours();
   Finish("test_fileoverlay_runs");
}
