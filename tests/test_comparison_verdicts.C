// What a comparison pad may and may not claim: byte-identical runs are never
// flagged, whatever the kind of histogram (the tests read the stored
// histograms, so scaling for the drawing leaves them identical); histograms
// the tests cannot read say so; other axis limits are flagged as other
// binning, as the command fails them; a 3-D pad is listed like any other;
// the comparison never writes to the console; and its records are never read,
// written or removed through a symbolic link.
#include "harness/TestHarness.h"
#include "harness/FileFixture.h"

#include "../comparison/inc/ComparisonSummary.h"
#include "../comparison/inc/RatioView.h"

#include "TFile.h"
#include "TH1F.h"
#include "TH2F.h"
#include "TH2Poly.h"
#include "TH3F.h"
#include "TProfile2D.h"
#include "TRandom3.h"

#include <cmath>

using namespace dltest;

namespace {

using DrawListLib::TFileComparison;

DrawListLib::TPageComparisons ReadRecord(const std::string &path)
{
   DrawListLib::TPageComparisons p;
   EXPECT_TRUE(DrawListLib::ParseComparisonRecord(ReadFile(path), p));
   return p;
}

const DrawListLib::TPadComparison *FindPad(const DrawListLib::TPageComparisons &page, const char *name)
{
   for (const auto &pad : page.pads)
      if (pad.name == name)
         return &pad;
   return nullptr;
}

/// One run's file: every kind of histogram a DrawFList pad may overlay.
void WriteKinds(const char *path)
{
   TRandom3 rnd(5);
   TFile f(path, "RECREATE");
   TH1F h1("id_h1", "gauss", 40, -4, 4);
   for (int i = 0; i < 3000; ++i)
      h1.Fill(rnd.Gaus());
   // Named without "_p": the procedure scales it like a histogram.
   TProfile2D prof("id_map", "profile", 6, 0, 1, 6, 0, 1);
   for (int i = 0; i < 200; ++i)
      prof.Fill(rnd.Rndm(), rnd.Rndm(), rnd.Gaus(3, 1));
   TH2F nan("id_nan", "all NaN", 5, 0, 1, 5, 0, 1);
   for (int i = 1; i <= 5; ++i)
      for (int j = 1; j <= 5; ++j)
         nan.SetBinContent(i, j, NAN);
   TH3F h3("id_h3", "3-D", 5, 0, 1, 5, 0, 1, 5, 0, 1);
   for (int i = 0; i < 2000; ++i)
      h3.Fill(rnd.Rndm(), rnd.Rndm(), rnd.Rndm());
   f.Write();
}

/// A pad as DrawFList leaves it: the files' histograms in a stack, under a legend.
TCanvas *OverlayPad(const char *name, TH1 *a, TH1 *b)
{
   TCanvas *c = new TCanvas(name, name, 400, 300);
   THStack *stack = new THStack(a->GetName(), a->GetTitle());
   stack->Add(a);
   stack->Add(b);
   TLegend *legend = new TLegend(0.6, 0.1, 0.9, 0.3);
   legend->AddEntry(a, "one", "l");
   legend->AddEntry(b, "two", "l");
   c->GetListOfPrimitives()->Add(stack);
   c->GetListOfPrimitives()->Add(legend);
   return c;
}

TH2Poly *Poly(const char *name, int more = 0)
{
   TH2Poly *p = new TH2Poly(name, name, 0, 1, 0, 1);
   p->AddBin(0, 0, .5, .5);
   p->AddBin(.5, .5, 1, 1);
   for (int i = 0; i < 50; ++i)
      p->Fill(.2, .2), p->Fill(.7, .7);
   for (int i = 0; i < more; ++i)
      p->Fill(.7, .7);
   return p;
}

TH1F *Limits(const char *name, double xmax)
{
   TH1F *h = new TH1F(name, name, 20, 0, xmax);
   for (int b = 1; b <= 20; ++b)
      h->SetBinContent(b, 10 + b);
   return h;
}

} // namespace

/// Two byte-identical copies of one run: nothing differs, every pad is listed.
static void CheckIdenticalRuns()
{
   gSystem->mkdir("same/one", kTRUE);
   gSystem->mkdir("same/two", kTRUE);
   WriteKinds("same/one/f.root");
   EXPECT_EQ(gSystem->CopyFile("same/one/f.root", "same/two/f.root"), 0);
   TFile *a = TFile::Open("same/one/f.root"), *b = TFile::Open("same/two/f.root");
   gSystem->ChangeDirectory("same");
   const std::string console = Capture([] { DrawFList("^id_", "", 0, 0); });
   gSystem->ChangeDirectory("..");
   EXPECT_TRUE(!Contains(console, "KolmogorovTest") && !Contains(console, "Chi2Test"));

   const DrawListLib::TPageComparisons rec = ReadRecord("same/compare.data/id_.html.tsv");
   EXPECT_EQ(rec.FlaggedPads(), 0);
   struct {
      const char *name;
      TFileComparison::EState state;
   } want[] = {{"id_h1", TFileComparison::kTested},
               // Identical as stored, whatever the drawing's scaling and
               // whatever they hold: they pass every test.
               {"id_map", TFileComparison::kTested},
               {"id_nan", TFileComparison::kTested},
               {"id_h3", TFileComparison::kTested}};
   for (const auto &w : want) {
      const DrawListLib::TPadComparison *pad = FindPad(rec, w.name);
      EXPECT_TRUE(pad && pad->files.size() == 2);
      if (!pad || pad->files.size() != 2)
         continue;
      const TFileComparison &f = pad->files[1];
      EXPECT_TRUE(f.state == w.state && !f.Flagged());
      if (f.state == TFileComparison::kTested)
         EXPECT_TRUE(f.ks == 1 && f.chi2 == 1);
   }
   const std::string badge = TString::Format("data-badge=\"0 of %zu differ\"", std::size(want)).Data();
   EXPECT_TRUE(Contains(ReadFile("same/id_.html"), badge));
   // The 3-D pad has its row in the summary too.
   EXPECT_TRUE(Contains(ReadFile("same/compare.html"), "data-name=\"id_h3\""));
   delete a;
   delete b;
   CloseAll();
}

/// Pads that cannot be tested say so, on a quiet console.
static void CheckVerdicts()
{
   struct {
      const char *what;
      TH1 *a, *b;
      TFileComparison::EState state;
   } cases[] = {
      // Polygon bins that differ: the tests cannot read them (identical ones pass).
      {"polygon bins", Poly("pa"), Poly("pb", 5), TFileComparison::kNotTestable},
      {"other axis limits", Limits("la", 1), Limits("lb", 2), TFileComparison::kOtherBinning},
      {"same limits", Limits("sa", 1), Limits("sb", 1), TFileComparison::kTested},
   };
   for (auto &c : cases) {
      TCanvas *pad = OverlayPad(c.what, c.a, c.b);
      DrawListLib::TPadComparison out;
      bool compared = false;
      std::string ratio;
      const std::string console = Capture([&] {
         compared = DrawListLib::ComparePad(pad, out);
         ratio = DrawListLib::RatioJson(pad);
      });
      EXPECT_TRUE(compared && out.files.size() == 2);
      if (out.files.size() == 2)
         EXPECT_TRUE(out.files[1].state == c.state &&
                     out.files[1].Flagged() == (c.state == TFileComparison::kOtherBinning));
      EXPECT_TEXT(console, "");
      // Only what has the first file's bins is divided by it.
      EXPECT_EQ(ratio.empty(), c.state != TFileComparison::kTested);
      delete pad;
   }
}

/// Through DrawFList: other axis limits leave the console as the procedure's own.
static void CheckQuietRatio()
{
   const char *runs[] = {"limits/one/f.root", "limits/two/f.root"};
   for (int l = 0; l < 2; ++l) {
      gSystem->mkdir(gSystem->DirName(runs[l]), kTRUE);
      TFile f(runs[l], "RECREATE");
      Limits("hx", l ? 2 : 1)->Write();
      f.Close();
   }
   TFile::Open(runs[0]);
   TFile::Open(runs[1]);
   gSystem->ChangeDirectory("limits");
   const std::string console = Capture([] { DrawFList("^h", "", 0, 0); });
   gSystem->ChangeDirectory("..");
   EXPECT_TRUE(!Contains(console, "Divide") && !Contains(console, "axis limits"));
   const DrawListLib::TPageComparisons rec = ReadRecord("limits/compare.data/h.html.tsv");
   EXPECT_TRUE(rec.pads.size() == 1 && rec.pads[0].files.size() == 2 &&
               rec.pads[0].files[1].state == TFileComparison::kOtherBinning);
   CloseAll();
}

/// A linked records' folder is refused, a linked record passed over; nothing
/// outside the folder is read, written or removed.
static void CheckLinks()
{
   gSystem->mkdir("links/run", kTRUE);
   WriteKinds("links/run/f.root");
   TFile::Open("links/run/f.root");
   auto decoy = [](const char *page) {
      return std::string("# DrawList comparison record 1\npage\t") + page + "\tx\npad\t1\tdecoy\n" +
             "file\tx\tdecoy\t1\treference\t0\t0\nend\n";
   };
   gSystem->mkdir("links/outside", kTRUE);
   {
      std::ofstream("links/outside/id_h1.html.tsv") << decoy("id_h1.html");
      std::ofstream("links/outside/id_.html.tsv") << decoy("id_.html");
   }
   // A folder whose compare.data is a link: publishing comparisons and
   // publishing a page that compares nothing.
   gSystem->mkdir("links/linked", kTRUE);
   gSystem->Symlink("../outside", "links/linked/compare.data");
   { std::ofstream("links/linked/compare.html") << "old"; }
   gSystem->ChangeDirectory("links/linked");
   const std::string compared = Capture([] { DrawFList("^id_h1", "", 0, 0); });
   const std::string plain = Capture([] { DrawList("^id_h1", "", 0, 0, 0, 0, 0, 0, 9, kTRUE); });
   gSystem->ChangeDirectory("../..");
   EXPECT_TRUE(Contains(compared, "Error in <") && Contains(compared, "compare.data"));
   EXPECT_TRUE(Contains(plain, "Error in <") && Contains(plain, "compare.data"));
   EXPECT_TEXT(ReadFile("links/outside/id_h1.html.tsv"), decoy("id_h1.html"));
   EXPECT_TEXT(ReadFile("links/linked/compare.html"), "old");
   EXPECT_EQ(DirEntries("links/outside").size(), size_t(2));

   // A linked record among plain ones is left out of the summary.
   gSystem->mkdir("links/plain", kTRUE);
   gSystem->ChangeDirectory("links/plain");
   Capture([] { DrawFList("^id_h1", "", 0, 0); });
   { std::ofstream("id_.html") << "a page"; }
   gSystem->Symlink("../../outside/id_.html.tsv", "compare.data/id_.html.tsv");
   Capture([] { DrawFList("^id_h1", "", 0, 0); });
   gSystem->ChangeDirectory("../..");
   const std::string summary = ReadFile("links/plain/compare.html");
   EXPECT_TRUE(Contains(summary, "data-name=\"id_h1\"") && !Contains(summary, "decoy"));
   CloseAll();
}

void test_comparison_verdicts()
{
   CheckIdenticalRuns();
   CheckVerdicts();
   CheckQuietRatio();
   CheckLinks();
   Finish("test_comparison_verdicts");
}
