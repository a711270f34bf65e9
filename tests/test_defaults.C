// After the one .L line every procedure can be called at the prompt with no
// argument, taking its registered defaults.
#include "harness/TestHarness.h"

#include "TH1F.h"
#include "TClass.h"
#include "TFunction.h"
#include "TMethodArg.h"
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
      EXPECT_TEXT(RootErrors(out), "");
   }
   // The interpreter holds each procedure with the parameters and defaults of
   // macros/DrawList.h (numbers compared as numbers: ROOT prints -0.4 in full).
   struct Declared {
      const char *name;
      std::vector<std::string> params; // "type name = default"
   };
   const std::vector<std::string> grid = {"const Char_t* pattern", "const Char_t* ctitle = \"\"", "Int_t nx = 0",
                                          "Int_t ny = 0"};
   auto with = [](std::vector<std::string> p, const char *pattern) {
      p[0] += std::string(" = \"") + pattern + "\"";
      return p;
   };
   for (const Declared &d :
        {Declared{"DrawList",
                  {"const Char_t* pattern = \"^pad_X_RC*\"", "const Char_t* ctitle = \"\"", "Int_t nx = 7", "Int_t ny = 2",
                   "Int_t color = 0", "Int_t iSlices = 2", "Double_t ymin = -0.4", "Double_t ymax = 0.6",
                   "Int_t NparMax = 9", "Bool_t zoom = kTRUE"}},
         Declared{"DrawFits", {"const Char_t* opt = \"Rc\""}}, Declared{"DrawQbrG", with(grid, "d.*13")},
         Declared{"DrawFList", with(grid, "OuterPadRcNoiseConv*")},
         Declared{"DrawF2List", with(grid, "OuterPadRcNoiseConv*")},
         Declared{"DrawFAll", {"const Char_t* opt = \"Rc\"", "const Char_t* select = \"\""}},
         Declared{"DrawPads", {"const Char_t* pattern = \"^RC\""}}, Declared{"DrawPadsAll", {}},
         Declared{"DrawLaser",
                  {"const Char_t* pattern = \"^SL.*\"", "const Char_t* ctitle = \"\"", "Int_t nx = 0", "Int_t ny = 0",
                   "Int_t color = 0", "Int_t iSlices = 0", "Double_t ymin = 0", "Double_t ymax = 0",
                   "Int_t NparMax = 7"}}}) {
      TFunction *f = gROOT->GetGlobalFunction(d.name);
      EXPECT_TRUE(f != nullptr);
      std::vector<std::string> got;
      TIter next(f ? f->GetListOfMethodArgs() : nullptr);
      while (TMethodArg *a = static_cast<TMethodArg *>(next())) {
         std::string p = std::string(a->GetFullTypeName()) + " " + a->GetName();
         std::string def = a->GetDefault();
         if (std::string(a->GetTypeName()) == "Double_t" && !def.empty())
            def = Form("%g", std::stod(def));
         got.push_back(def.empty() ? p : p + " = " + def);
      }
      EXPECT_EQ(got.size(), d.params.size());
      for (size_t i = 0; i < got.size() && i < d.params.size(); ++i)
         EXPECT_TEXT(got[i], d.params[i]);
   }

   // Only the procedures are exposed: no class of the machinery or of the stand-ins.
   for (const char *hidden : {"DrawListLib::THistSelection", "DrawListLib::TMultiFileScan", "TQtCanvas2Html",
                              "TQtZoomPadWidget", "TPolynomial"})
      EXPECT_TRUE(TClass::GetClass(hidden) == nullptr);
   Finish("test_defaults");
}
