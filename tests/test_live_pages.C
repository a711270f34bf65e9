// The live parts of a published page: each pad's JSON data beside its
// picture, the one shared copy of JSROOT, the page without JSROOT, the size of
// a 14-pad page of 2-D histograms, and captions computed without changing any
// object or printing anything.
#include "harness/TestHarness.h"
#include "harness/PageFiles.h"

#include "../external/QtRootGui/inc/TQtCanvas2Html.h"

#include "TBufferJSON.h"
#include "TFile.h"
#include "TH1F.h"
#include "TH2F.h"
#include "THStack.h"
#include "TLegend.h"
#include "TLegendEntry.h"
#include "TRandom3.h"

using namespace dltest;

namespace DrawListLib {
void PublishCanvas(TCanvas *c);
}

static TH1F *Gaussian(const char *name, const char *title, int n, double mean)
{
   static TRandom3 rnd(5);
   TH1F *h = new TH1F(name, title, 40, -4, 4);
   for (int i = 0; i < n; ++i)
      h->Fill(rnd.Gaus(mean, 1));
   return h;
}

static Long64_t SizeOf(const std::string &path)
{
   FileStat_t st;
   return gSystem->GetPathInfo(path.c_str(), st) == 0 ? st.fSize : -1;
}

static Long_t MtimeOf(const std::string &path)
{
   FileStat_t st;
   return gSystem->GetPathInfo(path.c_str(), st) == 0 ? st.fMtime : -1;
}

static std::string InstalledJsroot()
{
   return std::string(gSystem->DirName(__FILE__)) + "/../node_modules/jsroot/build/jsroot.min.js";
}

/// The pad's data script holds the pad itself: TBufferJSON reads it back.
static void CheckPadData()
{
   TFile *f = TFile::Open("data.root", "RECREATE");
   Gaussian("dat_a", "a", 2000, 0);
   Gaussian("dat_b", "b", 2000, 1);
   Capture([] { DrawList("^dat_", "", 0, 0, 0, 0, 0, 0, 9, kTRUE); });
   const std::string script = ReadFile(ShownFile("dat_", "pad2.js"));
   const std::string prefix = "(window.QtRootGuiPads=window.QtRootGuiPads||{})[2]=";
   EXPECT_TRUE(script.rfind(prefix, 0) == 0);
   std::string json = script.substr(prefix.size());
   json = json.substr(0, json.rfind(';'));
   TPad *pad = nullptr;
   TBufferJSON::FromJSON(pad, json.c_str());
   EXPECT_TRUE(pad != nullptr);
   TH1 *h = pad ? dynamic_cast<TH1 *>(pad->GetListOfPrimitives()->FindObject("dat_b")) : nullptr;
   EXPECT_TRUE(h && h->GetNbinsX() == 40 && h->GetEntries() == 2000);
   const std::string page = ReadFile("dat_.html");
   EXPECT_TRUE(Contains(page, "data-json=\"" + ShownFile("dat_", "pad2.js") + "\""));
   EXPECT_TRUE(Contains(page, "<script src=\"jsroot/jsroot.min.js\"></script>"));
   f->Close();
}

/// One copy per folder, the same bytes as installed, with the licence;
/// rewritten only when it differs.
static void CheckSharedRenderer()
{
   TFile *f = TFile::Open("renderer.root", "RECREATE");
   Gaussian("ren_a", "a", 1000, 0);
   gSystem->mkdir("site");
   auto publish = [] { return Capture([] { TQtCanvas2Html(FindCanvas("ren_"), 900, 600, "site", nullptr); }); };
   Capture([] { DrawList("^ren_", "", 0, 0, 0, 0, 0, 0, 9, kFALSE); });
   EXPECT_TEXT(publish(), "");
   const std::string copy = "site/jsroot/jsroot.min.js";
   EXPECT_TRUE(ReadFile(copy) == ReadFile(InstalledJsroot()));
   EXPECT_TRUE(Contains(ReadFile("site/jsroot/LICENSE"), "MIT License"));
   // Republishing leaves the copy alone (its date shows it), a damaged copy is replaced.
   gSystem->Utime(copy.c_str(), 1000000000, 0);
   EXPECT_TEXT(publish(), "");
   EXPECT_EQ(MtimeOf(copy), 1000000000L);
   std::ofstream(copy) << "damaged";
   EXPECT_TEXT(publish(), "");
   EXPECT_TRUE(ReadFile(copy) == ReadFile(InstalledJsroot()));
   f->Close();
}

/// Without an installed JSROOT: a Warning, and the static page as before,
/// its old data files gone.
static void CheckWithoutRenderer()
{
   TFile *f = TFile::Open("norenderer.root", "RECREATE");
   Gaussian("nor_a", "a", 1000, 0);
   Capture([] { DrawList("^nor_", "", 0, 0, 0, 0, 0, 0, 9, kTRUE); });
   const std::string oldData = ShownFile("nor_", "pad1.js");
   EXPECT_TRUE(FileExists(oldData));
   gSystem->Setenv("QTROOTGUI_JSROOT", "/nonexistent/jsroot");
   const std::string out = Capture([] { DrawList("^nor_", "", 0, 0, 0, 0, 0, 0, 9, kTRUE); });
   gSystem->Unsetenv("QTROOTGUI_JSROOT");
   EXPECT_TRUE(Contains(out, "Warning in <PublishPage>: JSROOT not found at /nonexistent/jsroot/jsroot.min.js"));
   EXPECT_TRUE(Contains(out, "nor_.html shows static pictures only"));
   const std::string page = ReadFile("nor_.html");
   EXPECT_TRUE(Contains(page, ShownFile("nor_", "pad1.png")) && Contains(page, "class=\"caption\""));
   EXPECT_TRUE(!Contains(page, "jsroot.min.js") && !Contains(page, " data-json=\""));
   EXPECT_TRUE(!FileExists(ShownFile("nor_", "pad1.js")));
   f->Close();
}

/// What the user sees of a comparison pad, down to bin contents and labels.
static std::string PadState(TVirtualPad *pad)
{
   std::stringstream s;
   s.precision(17);
   TIter next(pad->GetListOfPrimitives());
   while (TObject *o = next()) {
      s << o->ClassName() << ":" << o->GetName() << "\n";
      if (THStack *st = dynamic_cast<THStack *>(o)) {
         TIter hs(st->GetHists());
         while (TH1 *h = static_cast<TH1 *>(hs())) {
            s << h->GetName() << " " << h->GetEntries() << " " << h->GetSumw2N() << " " << h->GetMaximum() << " "
              << h->GetListOfFunctions()->GetSize() << ":";
            for (int i = 0; i <= h->GetNbinsX() + 1; ++i)
               s << " " << h->GetBinContent(i) << "/" << h->GetBinError(i);
            s << "\n";
         }
      }
      if (TLegend *leg = dynamic_cast<TLegend *>(o)) {
         TIter es(leg->GetListOfPrimitives());
         while (TLegendEntry *e = static_cast<TLegendEntry *>(es()))
            s << " [" << e->GetLabel() << "]";
         s << "\n";
      }
   }
   return s.str();
}

/// The tests of a comparison pad, with sparse bins that make ROOT's chi2
/// test talk, print nothing and change nothing; their texts are escaped.
static void CheckComparisonCaption()
{
   TFile *f = TFile::Open("cmp.root", "RECREATE");
   TCanvas *c = new TCanvas("cmp_quiet", "cmp_quiet", 600, 400);
   c->Divide(1, 1); // pages enlarge the canvas's pads, as the procedures' grids make them
   c->cd(1);
   THStack *stack = new THStack("cmp_h", "cmp");
   TLegend *leg = new TLegend(0.66, 0.1, 0.98, 0.25, "", "brNDC");
   const char *labels[3] = {"runs/<one>", "runs/two & co", "runs/three"};
   for (int l = 0; l < 3; ++l) {
      TH1F *h = Gaussian(Form("cmp_h%d", l), "<i>sparse</i>", 30 + 20 * l, 0.4 * l);
      h->Scale(1.5);
      stack->Add(h, "");
      leg->AddEntry(h, labels[l], "lpf");
   }
   stack->Draw("nostack");
   leg->Draw("");
   c->Update();
   const std::string before = PadState(c->GetPad(1));
   // The library's publisher: the comparison is the library's, the page writes it.
   const std::string out = Capture([&] { DrawListLib::PublishCanvas(c); });
   EXPECT_TEXT(out, "");
   EXPECT_TEXT(PadState(c->GetPad(1)), before);
   const std::string page = ReadFile("cmp_quiet.html");
   EXPECT_TRUE(Contains(page, "<td class=\"label\">runs/&lt;one&gt;</td>"));
   EXPECT_TRUE(Contains(page, "<td class=\"label\">runs/two &amp; co</td>"));
   EXPECT_TRUE(Contains(page, "&lt;i&gt;sparse&lt;/i&gt;") && !Contains(page, "<i>"));
   EXPECT_TRUE(Contains(page, "<td class=\"ks\">reference</td>"));
   // A histogram of another binning is not tested bin by bin.
   TH1F *other = new TH1F("cmp_other", "other", 7, -4, 4);
   other->Fill(0.);
   stack->Add(other);
   leg->AddEntry(other, "runs/other", "l");
   EXPECT_TEXT(Capture([&] { DrawListLib::PublishCanvas(c); }), "");
   // ... and says which difference it found.
   EXPECT_TRUE(Contains(ReadFile("cmp_quiet.html"), "<td class=\"ks\">other binning: x axis: 7 bins, reference "));
   f->Close();
}

/// Fourteen pads of 100 x 200 bins: page, pictures and data under 2 MB.
static void CheckPageSize()
{
   TFile *f = TFile::Open("size.root", "RECREATE");
   TRandom3 rnd(9);
   for (int i = 0; i < 14; ++i) {
      TH2F *h = new TH2F(Form("size_%02d", i), "map", 100, -0.5, 0.5, 200, -0.4, 0.6);
      for (int n = 0; n < 30000; ++n)
         h->Fill(rnd.Uniform(-0.5, 0.5), rnd.Gaus(0.1 * (i % 3), 0.15));
   }
   Capture([] { DrawList("^size_", "", 7, 2, 0, 0, -0.4, 0.6, 9, kTRUE); });
   Long64_t total = SizeOf("size_.html");
   int data = 0;
   for (int i = 1; i <= 14; ++i) {
      total += SizeOf(ShownFile("size_", Form("pad%d.png", i))) + SizeOf(ShownFile("size_", Form("pad%d.js", i)));
      data += FileExists(ShownFile("size_", Form("pad%d.js", i)));
   }
   total += SizeOf(ShownFile("size_", "canvas.png"));
   EXPECT_EQ(data, 14);
   EXPECT_TRUE(total > 0 && total < 2 * 1024 * 1024);
   std::cout << "14-pad page with its pictures and data: " << total << " bytes" << std::endl;
   f->Close();
}

void test_live_pages()
{
   CheckPadData();
   CheckSharedRenderer();
   CheckWithoutRenderer();
   CheckComparisonCaption();
   CheckPageSize();
   Finish("test_live_pages");
}
