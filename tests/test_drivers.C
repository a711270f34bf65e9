// The drivers over DrawList: their patterns, their order, the canvases they leave.
#include "harness/TestHarness.h"

#include "TDirectory.h"
#include "TH1F.h"

using namespace dltest;

static void Filled(const char *name)
{
   TH1F *h = new TH1F(name, name, 10, 0, 1);
   h->Fill(0.5);
}

/// Names of the canvases made since `from`, in the order they were made.
static std::vector<std::string> CanvasNamesSince(int from)
{
   std::vector<std::string> names;
   TSeqCollection *list = gROOT->GetListOfCanvases();
   for (int i = from; i < list->GetSize(); ++i)
      names.push_back(list->At(i)->GetName());
   return names;
}

static void ExpectNames(const std::vector<std::string> &got, const std::vector<std::string> &expected)
{
   EXPECT_EQ(got.size(), expected.size());
   for (size_t i = 0; i < std::min(got.size(), expected.size()); ++i)
      EXPECT_TEXT(got[i], expected[i]);
}

void test_drivers()
{
   TDirectory *dir = gROOT->mkdir("drivers");
   dir->cd();
   // Unanchored patterns also select names that hold them after a prefix or before a suffix.
   for (const char *n : {"InnerPadRcNoiseConv", "xOuterPadRcNoiseConvB", "InnerTimeRcFWHMNoise", "OuterTimeRcFWHMNoise_p",
                         "InnerPadNoiseConv", "OuterTimeFWHMNoise", "dX13", "dY13", "RCa", "RCb", "RCc", "pad_X_MCInnerp1",
                         "pad_X_RCOuterp2", "tmbk_AdcL_RC3"})
      Filled(n);

   struct DriverCase {
      const char *what;
      std::function<void()> call;
      std::vector<std::string> canvases;
      std::string console;
   };
   std::vector<DriverCase> cases = {
      {"DrawFits()", [] { DrawFits(); },
       {"InnerPadRcNoiseConv", "OuterPadRcNoiseConv", "InnerTimeRcFWHMNoise", "OuterTimeRcFWHMNoise"},
       "no. of histograms 1 nx x ny 7 x 2\nno. of histograms 1 nx x ny 7 x 2\n"
       "no. of histograms 1 nx x ny 7 x 2\nno. of histograms 1 nx x ny 7 x 2\n"},
      {"DrawFits(\"\")", [] { DrawFits(""); }, {"InnerPadNoiseConv", "OuterTimeFWHMNoise"},
       "no. of histograms 1 nx x ny 7 x 2\nno. of histograms 1 nx x ny 7 x 2\n"},
      {"DrawQbrG(\"d.*13\", \"x\", 4, 4)", [] { DrawQbrG("d.*13", "x", 4, 4); }, {"d13"},
       "no. of histograms 2 nx x ny 9 x 3\n"},
      {"DrawPads()", [] { DrawPads(); }, {"RC"}, "no. of histograms 3 nx x ny 7 x 2\n"},
      {"DrawPadsAll()", [] { DrawPadsAll(); }, {"pad_X_MC", "pad_X_RC", "tmbk_AdcL_RC"},
       "no. of histograms 1 nx x ny 7 x 2\nno. of histograms 1 nx x ny 7 x 2\nno. of histograms 1 nx x ny 7 x 2\n"},
   };
   for (DriverCase &dc : cases) {
      int from = gROOT->GetListOfCanvases()->GetSize();
      std::string out = Capture(dc.call);
      EXPECT_TEXT(out, dc.console);
      ExpectNames(CanvasNamesSince(from), dc.canvases);
   }

   // DrawQbrG publishes nothing and leaves the grid at 9 x 3; DrawPads publishes.
   EXPECT_EQ(PadCount(FindCanvas("d13")), 27);
   EXPECT_TRUE(!FileExists("d13.html"));
   Finish("test_drivers");
}
