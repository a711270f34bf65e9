// After the one .L line every procedure can be called at the prompt with no
// argument, taking its registered defaults.
#include "harness/TestHarness.h"

#include "TH1F.h"
#include "TClass.h"
#include "TH2F.h"

using namespace dltest;

void test_defaults()
{
   // A directory in memory with one histogram for each default pattern.
   gROOT->mkdir("defaults")->cd();
   for (const char *n : {"d13", "RCa", "SLa"}) {
      TH1F *h = new TH1F(n, n, 10, 0, 1);
      h->Fill(0.5);
   }
   TH2F *m = new TH2F("pad_X_RCInnerp1", "", 20, -0.5, 0.5, 40, -1, 1);
   for (int i = 0; i < 2000; ++i)
      m->Fill(-0.5 + (i % 20) / 20.0 + 0.025, 0.1 * ((i * 7) % 11) / 11.0);

   struct DefaultCase {
      const char *call, *firstLine;
      const char *canvas;
   };
   for (DefaultCase dc : {DefaultCase{"DrawList()", "no. of histograms 1 nx x ny 7 x 2", "pad_X_RC"},
                          DefaultCase{"DrawFits()", "", nullptr},
                          DefaultCase{"DrawQbrG()", "no. of histograms 1 nx x ny 9 x 3", "d13"},
                          DefaultCase{"DrawFList()", "No. input files 0", nullptr},
                          DefaultCase{"DrawF2List()", "No. input files 0", nullptr},
                          DefaultCase{"DrawFAll()", "Name = ^InnerTimeRcSigmaSqSpread.*$", nullptr},
                          DefaultCase{"DrawPads()", "no. of histograms 1 nx x ny 7 x 2", "RC"},
                          DefaultCase{"DrawPadsAll()", "no. of histograms 1 nx x ny 7 x 2", "pad_X_RC"},
                          DefaultCase{"DrawLaser()", "no. of histograms 1 nx x ny 1 x 1", "SL"}}) {
      std::string out = Capture([&] { gROOT->ProcessLine(dc.call); });
      std::vector<std::string> lines = Lines(out);
      EXPECT_TEXT(lines.empty() ? std::string() : lines[0], dc.firstLine);
      if (dc.canvas)
         EXPECT_TRUE(FindCanvas(dc.canvas) != nullptr);
      EXPECT_TRUE(!Contains(out, "error"));
   }
   // Only the procedures are exposed: no class of the machinery or of the stand-ins.
   for (const char *hidden : {"DrawListLib::THistSelection", "DrawListLib::TMultiFileScan", "TQtCanvas2Html",
                              "TQtZoomPadWidget", "TPolynomial"})
      EXPECT_TRUE(TClass::GetClass(hidden) == nullptr);
   Finish("test_defaults");
}
