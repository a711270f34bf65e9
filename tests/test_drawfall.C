// DrawFAll: its eight patterns in their order, with the caller's opt and
// select inserted, each announced before its DrawFList call.
#include "harness/TestHarness.h"

#include "TFile.h"
#include "TH1F.h"

using namespace dltest;

static std::vector<std::string> NameLines(const std::string &out)
{
   std::vector<std::string> names;
   for (const std::string &l : Lines(out))
      if (l.rfind("Name = ", 0) == 0)
         names.push_back(l.substr(7));
   return names;
}

void test_drawfall()
{
   // No open file: eight "Name = " lines, each followed by DrawFList's count.
   std::string out = Capture([] { DrawFAll(); });
   std::string expected;
   for (const char *p : {"^InnerTimeRcSigmaSqSpread.*$", "^OuterTimeRcSigmaSqSpread.*$", "^InnerPadRcSigmaSQ.*$",
                         "^OuterPadRcSigmaSQ.*$", "^InnerXTimeRcSigmaSqSpread.*$", "^OuterXTimeRcSigmaSqSpread.*$",
                         "^InnerXPadRcSigmaSQ.*$", "^OuterXPadRcSigmaSQ.*$"})
      expected += std::string("Name = ") + p + "\nNo. input files 0\n";
   EXPECT_TEXT(out, expected);

   // opt and select go in character for character.
   struct OptCase {
      const char *opt, *select, *first, *last;
   };
   for (OptCase oc : {OptCase{"Mc", "", "^InnerTimeMcSigmaSqSpread.*$", "^OuterXPadMcSigmaSQ.*$"},
                      OptCase{"", "", "^InnerTimeSigmaSqSpread.*$", "^OuterXPadSigmaSQ.*$"},
                      OptCase{"Rc", "B", "^InnerTimeRcSigmaSqSpreadB.*$", "^OuterXPadRcSigmaSQB.*$"}}) {
      std::vector<std::string> names = NameLines(Capture([&] { DrawFAll(oc.opt, oc.select); }));
      EXPECT_TRUE(names.size() == 8 && names.front() == oc.first && names.back() == oc.last);
   }

   // With a file: each family is drawn by its own pattern only; X names by the X patterns.
   gSystem->mkdir("widths");
   TFile *f = TFile::Open("widths/run.root", "RECREATE");
   for (const char *n : {"InnerTimeRcSigmaSqSpreadB", "InnerXTimeRcSigmaSqSpread", "InnerPadRcSigmaSqSpread",
                         "InnerTimeRcSigmaSQ", "OuterXPadRcSigmaSQ_p"}) {
      TH1F *h = new TH1F(n, n, 10, 0, 1);
      h->Fill(0.5);
   }
   out = Capture([] { DrawFAll("Rc", "B"); });
   std::vector<std::string> lines = Lines(out);
   // Only the first pattern finds a histogram: its canvas carries select in its name.
   EXPECT_TRUE(FindCanvas("InnerTimeRcSigmaSqSpreadB") != nullptr);
   int grids = 0;
   for (const std::string &l : lines)
      grids += l.rfind("no. of histograms", 0) == 0;
   EXPECT_EQ(grids, 1);
   out = Capture([] { DrawFAll(); });
   for (const char *canvas : {"InnerTimeRcSigmaSqSpread", "InnerXTimeRcSigmaSqSpread", "OuterXPadRcSigmaSQ"})
      EXPECT_TRUE(FindCanvas(canvas) != nullptr);
   EXPECT_TRUE(FindCanvas("InnerPadRcSigmaSQ") == nullptr);
   f->Close();
   Finish("test_drawfall");
}
