// Which histograms DrawList selects, in which order, and what it reads.
#include "harness/TestHarness.h"

#include "TFile.h"
#include "TH1F.h"
#include "TH2F.h"
#include "TKey.h"
#include "TNamed.h"

using namespace dltest;

static TH1F *Filled(const char *name, const char *title, int entries = 5)
{
   TH1F *h = new TH1F(name, title, 10, 0, 1);
   for (int i = 0; i < entries; ++i)
      h->Fill(0.05 + 0.1 * i);
   return h;
}

static void WriteFixture()
{
   TFile f("selection.root", "RECREATE");
   Filled("pad_dup", "key")->Write();
   Filled("pad_empty", "key with entries")->Write();
   Filled("pad_cyc", "cycle 1")->Write();
   Filled("pad_cyc", "cycle 2")->Write();
   Filled("pad_zero", "no entries", 0)->Write();
   TNamed("pad_named", "not a histogram").Write();
   Filled("other_key", "not matching")->Write();
   f.Close();
}

static std::vector<std::string> Titles(TCanvas *c)
{
   std::vector<std::string> t;
   for (TH1 *h : PadHistograms(c))
      t.push_back(h ? h->GetTitle() : "");
   return t;
}

void test_selection()
{
   WriteFixture();
   TFile *f = TFile::Open("selection.root");
   f->cd();
   // In memory: two of one name, one shadowing a key, an empty one shadowing a key.
   // ROOT replaces a same-named histogram on Append; a list may still hold two.
   TH1::AddDirectory(kFALSE);
   TH1F *twice1 = Filled("pad_twice", "mem twice 1");
   TH1F *twice2 = Filled("pad_twice", "mem twice 2");
   TH1::AddDirectory(kTRUE);
   f->GetList()->Add(twice1);
   f->GetList()->Add(twice2);
   Filled("pad_dup", "mem");
   Filled("pad_empty", "mem empty", 0);
   TString firstCycleTitle = static_cast<TH1 *>(static_cast<TKey *>(f->GetListOfKeys()->FindObject("pad_cyc"))->ReadObj())->GetTitle();
   f->GetList()->Remove(f->GetList()->FindObject("pad_cyc")); // keep the key unread for the call

   std::string out = Capture([] { DrawList("^pad_", "", 0, 0, 0, 0, 0, 0, 9, kFALSE); });
   EXPECT_TEXT(out, "no. of histograms 5 nx x ny 3 x 2\n");

   TCanvas *c = FindCanvas("pad_");
   EXPECT_TRUE(c != nullptr);
   std::vector<std::string> expected = {"mem twice 1", "mem twice 2", "mem", "key with entries",
                                        firstCycleTitle.Data(), ""};
   std::vector<std::string> got = Titles(c);
   EXPECT_EQ(got.size(), expected.size());
   for (size_t i = 0; i < std::min(got.size(), expected.size()); ++i)
      EXPECT_TEXT(got[i], expected[i]);
   // The key shadowed by "pad_dup" in memory and the second cycle were never read.
   EXPECT_EQ(CountNamed(f->GetList(), "pad_dup"), 1);
   EXPECT_EQ(CountNamed(f->GetList(), "pad_cyc"), 1);
   // The directory stays current.
   EXPECT_TRUE(gDirectory == f);

   // "*" selects every histogram with entries, in memory and on file; the
   // canvas is named by ctitle alone.
   TFile *g = TFile::Open("star.root", "RECREATE");
   Filled("on_file", "k")->Write();
   g->Close();
   g = TFile::Open("star.root");
   Filled("in_memory", "m");
   Filled("in_memory_empty", "e", 0);
   out = Capture([] { DrawList("*", "all", 0, 0, 0, 0, 0, 0, 9, kFALSE); });
   EXPECT_TEXT(out, "no. of histograms 2 nx x ny 2 x 1\n");
   EXPECT_TRUE(FindCanvas("all") != nullptr);
   f->cd();

   // Canvas names: "^", ".*", "*" removed in that order, ctitle included.
   struct NameCase {
      const char *pattern, *ctitle, *canvas;
   };
   for (NameCase nc : {NameCase{"^pad_tw.*", "", "pad_tw"}, NameCase{"^pad_twice", ".^*B", "pad_twiceB"},
                       NameCase{"^pad_twice*", "*^x", "pad_twicex"}}) {
      Capture([&] { DrawList(nc.pattern, nc.ctitle, 0, 0, 0, 0, 0, 0, 9, kFALSE); });
      EXPECT_TRUE(FindCanvas(nc.canvas) != nullptr);
   }

   // Nothing matches: silent, no canvas.
   int canvases = gROOT->GetListOfCanvases()->GetSize();
   EXPECT_TEXT(Capture([] { DrawList("^nothing_here", "", 0, 0, 0, 0, 0, 0, 9, kFALSE); }), "");
   EXPECT_EQ(gROOT->GetListOfCanvases()->GetSize(), canvases);

   // An invalid expression: ROOT's own error, no canvas, no crash.
   out = Capture([] { DrawList("pad_(", "", 0, 0, 0, 0, 0, 0, 9, kFALSE); });
   EXPECT_TRUE(Contains(out, "Error in <Compile>"));
   EXPECT_TRUE(!Contains(out, "no. of histograms"));
   EXPECT_EQ(gROOT->GetListOfCanvases()->GetSize(), canvases);

   Finish("test_selection");
}
