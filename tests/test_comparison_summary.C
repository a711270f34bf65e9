// The results of DrawFList's comparison pads, kept per page and gathered in
// compare.html: ROOT's own numbers, kept exactly; every text escaped; rows
// worst first; a page that stops comparing, or is gone, leaves the summary;
// badges in the page and the index; a folder the records cannot go into; and
// several sessions publishing at once losing no row.
#include "harness/TestHarness.h"
#include "harness/FileFixture.h"

#include "../comparison/inc/ComparisonSummary.h"

#include "TFile.h"
#include "TH1F.h"
#include "TRandom3.h"

#include <map>
#include <cmath>
#include <limits>

using namespace dltest;

namespace {

TH1F *Gaussian(const char *name, int n, double mean, TRandom3 &rnd)
{
   TH1F *h = new TH1F(name, name, 40, -4, 4);
   for (int i = 0; i < n; ++i)
      h->Fill(rnd.Gaus(mean, 1));
   return h;
}

DrawListLib::TPageComparisons ReadRecord(const std::string &page)
{
   DrawListLib::TPageComparisons p;
   EXPECT_TRUE(DrawListLib::ParseComparisonRecord(ReadFile("compare.data/" + page + ".tsv"), p));
   return p;
}

/// Names in the order compare.html lists their rows.
std::vector<std::string> SummaryOrder(const std::string &html)
{
   std::vector<std::string> names;
   const std::string key = "<tbody class=\"hist";
   for (size_t at = html.find(key); at != std::string::npos; at = html.find(key, at + 1)) {
      const size_t b = html.find("data-name=\"", at) + 11;
      names.push_back(html.substr(b, html.find('"', b) - b));
   }
   return names;
}

std::string Joined(const std::vector<std::string> &v)
{
   std::string s;
   for (const std::string &x : v)
      s += (s.empty() ? "" : "|") + x;
   return s;
}

} // namespace

/// Hostile names and extreme numbers come back from a record exactly; a cut record is refused.
static void CheckRecordRoundTrip()
{
   const char *names[] = {"plain", "tab\there", "new\nline", "back\\slash\\t", "<script>&\"'", "", "\xCE\xB1\xCF\x83"};
   const double values[] = {0, 1, 1e-300, 0.1234567890123456789, 2.2250738585072014e-308,
                            std::numeric_limits<double>::denorm_min()};
   DrawListLib::TPageComparisons page;
   page.page = "a+20b.html";
   page.canvas = "a b\tc";
   int pad = 0;
   for (const char *name : names) {
      DrawListLib::TPadComparison p;
      p.pad = ++pad;
      p.name = name;
      // Every other pad without a picture, as records of older versions are.
      p.picture = pad % 2 ? TString("a+20b.files/gen") + name + ".png" : TString();
      for (double v : values) {
         DrawListLib::TFileComparison f;
         f.label = TString(name) + "/run";
         f.histogram = name;
         f.entries = 1e6 * v + pad;
         f.state = p.files.empty() ? DrawListLib::TFileComparison::kReference : DrawListLib::TFileComparison::kTested;
         f.ks = v;
         f.chi2 = 1 - v;
         p.files.push_back(f);
      }
      page.pads.push_back(p);
   }
   const std::string text = DrawListLib::FormatComparisonRecord(page);
   DrawListLib::TPageComparisons back;
   EXPECT_TRUE(DrawListLib::ParseComparisonRecord(text, back));
   EXPECT_EQ(DrawListLib::FormatComparisonRecord(back), text);
   bool same = back.page == page.page && back.canvas == page.canvas && back.pads.size() == page.pads.size();
   for (size_t i = 0; same && i < page.pads.size(); ++i) {
      same = back.pads[i].name == page.pads[i].name && back.pads[i].pad == page.pads[i].pad &&
             back.pads[i].picture == page.pads[i].picture &&
             back.pads[i].files.size() == page.pads[i].files.size();
      for (size_t l = 0; same && l < page.pads[i].files.size(); ++l) {
         const auto &a = back.pads[i].files[l], &b = page.pads[i].files[l];
         same = a.label == b.label && a.histogram == b.histogram && a.entries == b.entries && a.state == b.state &&
                a.ks == b.ks && a.chi2 == b.chi2;
      }
   }
   EXPECT_TRUE(same);
   int accepted = 0;
   for (size_t n = 0; n + 1 < text.size(); ++n)
      accepted += DrawListLib::ParseComparisonRecord(text.substr(0, n), back);
   EXPECT_EQ(accepted, 0);
}

void test_comparison_summary()
{
   CheckRecordRoundTrip();

   // Three runs: "cmp_same" alike, "cmp_<i>&\"shift'" shifted in the third run,
   // "cmp_only2" in the second run only (nothing to test it against).
   TRandom3 rnd(11);
   const char *folders[] = {"runs/one", "runs/two", "runs/three"};
   const char *odd = "cmp_<i>&\"shift'";
   std::vector<TFile *> files;
   for (int l = 0; l < 3; ++l) {
      gSystem->mkdir(folders[l], kTRUE);
      files.push_back(TFile::Open(Form("%s/f.root", folders[l]), "RECREATE"));
      Gaussian("cmp_same", 3000 + 500 * l, 0, rnd);
      Gaussian(odd, 3000, l == 2 ? 0.5 : 0, rnd);
      if (l == 1)
         Gaussian("cmp_only2", 2000, 0, rnd);
   }
   // The histograms as stored, before the drawing scales them.
   std::map<std::string, std::vector<TH1 *>> stored;
   for (TFile *f : files) {
      TIter next(f->GetList());
      while (TObject *o = next())
         if (TH1 *h = dynamic_cast<TH1 *>(o)) {
            TH1 *c = static_cast<TH1 *>(h->Clone());
            c->SetDirectory(nullptr);
            stored[h->GetName()].push_back(c);
         }
   }
   const std::string console = Capture([] { DrawFList("^cmp_", "", 0, 0); });
   // ROOT's tests speak of sparse bins; the console stays the procedure's.
   EXPECT_TRUE(!Contains(console, "Chi2") && !Contains(console, "Kolmogorov"));
   EXPECT_TEXT(RootErrors(console), "");

   // The record holds ROOT's numbers for the histograms as stored, not as
   // the drawing scaled them, plain counts tested as such ("UU"), exactly.
   const DrawListLib::TPageComparisons rec = ReadRecord("cmp_.html");
   EXPECT_EQ(rec.pads.size(), size_t(3));
   for (const DrawListLib::TPadComparison &pad : rec.pads) {
      const std::vector<TH1 *> &hs = stored[pad.name.Data()];
      EXPECT_EQ(pad.files.size(), hs.size());
      for (size_t l = 1; l < hs.size() && l < pad.files.size(); ++l) {
         const Int_t level = gErrorIgnoreLevel;
         gErrorIgnoreLevel = kError;
         const double ks = hs[l]->KolmogorovTest(hs[0]), chi2 = hs[0]->Chi2Test(hs[l], "UU");
         gErrorIgnoreLevel = level;
         EXPECT_TRUE(pad.files[l].state == DrawListLib::TFileComparison::kTested && pad.files[l].ks == ks &&
                     pad.files[l].chi2 == chi2);
         EXPECT_EQ(pad.files[l].entries, hs[l]->GetEntries());
      }
   }
   EXPECT_TRUE(rec.pads.size() == 3 && rec.pads[1].name == odd && rec.pads[1].Flagged() && !rec.pads[0].Flagged() &&
               rec.pads[2].files.size() == 1);

   // Worst first, the pad without a test last; every text escaped.
   std::string summary = ReadFile("compare.html");
   EXPECT_TEXT(Joined(SummaryOrder(summary)), "cmp_&lt;i&gt;&amp;&quot;shift&#39;|cmp_same|cmp_only2");
   EXPECT_TRUE(!Contains(summary, "<i>") && Contains(summary, "runs/three"));
   EXPECT_TRUE(Contains(summary, "href=\"cmp_.html#pad2\""));
   // The rows' data for the script: no text can end its script element.
   EXPECT_TRUE(Contains(summary, "\"cmp_\\u003ci>&\\\"shift'\"") && !Contains(summary, "</i>"));
   // Each row's picture is the pad's own, of the generation its page shows.
   const std::string page = ReadFile("cmp_.html");
   const size_t gen = page.find("cmp_.files/gen");
   const std::string pictures = gen == std::string::npos ? "" : page.substr(gen, page.find('/', gen + 11) - gen);
   EXPECT_TRUE(!pictures.empty() && Contains(summary, "<img src=\"" + pictures + "/pad2.png\""));
   EXPECT_TRUE(gSystem->AccessPathName((pictures + "/pad2.png").c_str()) == kFALSE);
   // The badge: on the page, and read back into the index.
   EXPECT_TRUE(Contains(ReadFile("cmp_.html"), "data-badge=\"1 of 3 differ\""));
   EXPECT_TRUE(Contains(ReadFile("index.html"), "<span class=\"badge\">1 of 3 differ</span>"));
   EXPECT_TRUE(Contains(ReadFile("index.html"), "href=\"compare.html\""));

   // What killed sessions left while writing compare.html and records: the
   // summary's go at its next rebuild, a record's at its page's next publication.
   for (const char *left : {"compare.html.part-Ab12Cd", "compare.data/cmp_same.html.tsv.part-Xy34Zw",
                            "compare.data/cmp_.html.tsv.part-Qq11Ww"})
      std::ofstream(left) << "half";
   // A second comparison page joins the first; rows of both, worst first.
   Capture([] { DrawFList("^cmp_same", "", 0, 0); });
   EXPECT_EQ(SummaryOrder(ReadFile("compare.html")).size(), size_t(4));
   EXPECT_TRUE(!FileExists("compare.html.part-Ab12Cd") && !FileExists("compare.data/cmp_same.html.tsv.part-Xy34Zw"));
   EXPECT_TRUE(FileExists("compare.data/cmp_.html.tsv.part-Qq11Ww"));

   // The canvas "cmp_" republished by DrawList compares nothing: its rows go.
   files[0]->cd();
   Capture([] { DrawList("^cmp_", "", 0, 0, 0, 0, 0, 0, 9, kTRUE); });
   EXPECT_TRUE(!FileExists("compare.data/cmp_.html.tsv") && !FileExists("compare.data/cmp_.html.tsv.part-Qq11Ww"));
   EXPECT_TEXT(Joined(SummaryOrder(ReadFile("compare.html"))), "cmp_same");
   EXPECT_TRUE(!Contains(ReadFile("cmp_.html"), "data-badge"));
   // A page deleted by hand leaves the summary at the next publication, whatever it shows.
   Capture([] { DrawFList("^cmp_only", "", 0, 0); });
   gSystem->Unlink("cmp_same.html");
   Capture([] { DrawList("^cmp_same", "x", 0, 0, 0, 0, 0, 0, 9, kTRUE); });
   EXPECT_TEXT(Joined(SummaryOrder(ReadFile("compare.html"))), "cmp_only2");

   // Records that cannot be written: ROOT's Error names them; the page is still published.
   gSystem->mkdir("blocked");
   gSystem->Exec("touch blocked/compare.data");
   gSystem->ChangeDirectory("blocked");
   const std::string blocked = Capture([] { DrawFList("^cmp_same", "", 0, 0); });
   gSystem->ChangeDirectory("..");
   EXPECT_TRUE(Contains(blocked, "Error in <DrawFList>: ") && Contains(blocked, "compare.data is a file"));
   EXPECT_TRUE(FileExists("blocked/cmp_same.html") && !FileExists("blocked/compare.html"));
   CloseAll();

   // Sessions publishing at once: every page's rows and badges, none lost.
   const TString src = gSystem->DirName(gSystem->DirName(__FILE__));
   gSystem->mkdir("together");
   const int sessions = 6, rounds = 3;
   TString all;
   for (int s = 0; s < sessions; ++s)
      all += TString::Format("%s/scripts/root -l -b -q -e 'gSystem->Load(\"%s/macros/DrawList_C.so\")' "
                             "'%s/tests/harness/publish_comparison.C(\"s%d\",%d,%d)' >/dev/null 2>&1 & ",
                             src.Data(), src.Data(), src.Data(), s, sessions, rounds);
   EXPECT_EQ(gSystem->Exec("cd together && { " + all + "wait; }"), 0);
   const std::string together = ReadFile("together/compare.html");
   const std::string index = ReadFile("together/index.html");
   std::vector<std::string> order = SummaryOrder(together);
   std::sort(order.begin(), order.end());
   std::vector<std::string> want;
   int badges = 0;
   for (int s = 0; s < sessions; ++s) {
      for (int i = 0; i < 3; ++i)
         want.push_back(Form("s%d_h%d", s, i));
      badges += Contains(index, Form("href=\"s%d_.html\"", s)) && Contains(ReadFile(Form("together/s%d_.html", s)), " differ\"");
   }
   EXPECT_TEXT(Joined(order), Joined(want));
   EXPECT_EQ(badges, sessions);
   EXPECT_TRUE(Contains(together, "</html>\n") && together.find("</html>") == together.rfind("</html>"));
   Finish("test_comparison_summary");
}
