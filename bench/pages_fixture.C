// The pages bench/bench_pages.mjs opens in Chromium, written in the working
// directory:
//   summary/compare.html  10,000 compared histograms (100 pages of 100 pads,
//                         three runs each), every row with a pad picture;
//   map/                  DrawFList of two runs of a 2000 x 2000 map, whose
//                         pad data would be some 30 MB.
// map/sizes.txt gets the sizes of the pad data as drawn and as they would be whole.
#include "../comparison/inc/ComparisonSummary.h"
#include "../common/inc/FileWriter.h"
#include "../publishing/inc/PadJson.h"

#include "TCanvas.h"
#include "TFile.h"
#include "TH1F.h"
#include "TH2F.h"
#include "TRandom3.h"
#include "TROOT.h"
#include "TSystem.h"

#include <fstream>
#include <unistd.h>

#include "../macros/DrawList.h"

void pages_fixture()
{
   TRandom3 rnd(7);
   gSystem->mkdir("summary/pictures", kTRUE);
   {
      // One real pad picture, linked under every pad's name.
      TCanvas c("thumb", "thumb", 900, 600);
      TH1F h("h", "a pad", 50, -3, 3);
      h.FillRandom("gaus", 5000);
      h.Draw();
      c.SaveAs("summary/pictures/pad.png");
   }
   std::vector<DrawListLib::TPageComparisons> pages(100);
   for (int p = 0; p < 100; ++p) {
      pages[p].page = TString::Format("Page%02d.html", p);
      pages[p].canvas = TString::Format("Page%02d", p);
      for (int n = 1; n <= 100; ++n) {
         DrawListLib::TPadComparison pad;
         pad.pad = n;
         pad.name = TString::Format("%sRcSigmaSq%s_%02d_%03d", p % 2 ? "Inner" : "Outer", n % 3 ? "Spread" : "Width", p, n);
         pad.picture = TString::Format("pictures/p%02d_%03d.png", p, n);
         ::link("summary/pictures/pad.png", "summary/" + pad.picture);
         for (int l = 0; l < 3; ++l) {
            DrawListLib::TFileComparison f;
            f.label = TString::Format("run%d", l + 1);
            f.histogram = pad.name;
            f.entries = 10000 + rnd.Integer(10000);
            f.state = l ? DrawListLib::TFileComparison::kTested : DrawListLib::TFileComparison::kReference;
            f.ks = l ? std::pow(rnd.Rndm(), 4) : 0;
            f.chi2 = l ? std::pow(rnd.Rndm(), 4) : 0;
            pad.files.push_back(f);
         }
         pages[p].pads.push_back(pad);
      }
   }
   DrawListLib::WriteFileReplacing("summary/compare.html", DrawListLib::MakeSummaryPage(pages), "pages_fixture");

   gSystem->mkdir("map", kTRUE);
   gSystem->ChangeDirectory("map");
   for (int r = 1; r <= 2; ++r) {
      gSystem->mkdir(TString::Format("run%d", r));
      TFile *f = TFile::Open(TString::Format("run%d/maps.root", r), "RECREATE");
      TH2F *m = new TH2F("bigmap", "2000 x 2000 map;x;y", 2000, 0, 1, 2000, 0, 1);
      for (int i = 0; i < 4000000; ++i)
         m->Fill(rnd.Gaus(0.5, 0.2), rnd.Gaus(0.5, 0.2));
      f->Write();
   }
   DrawFList("bigmap", "", 0, 0);
   TCanvas *c = static_cast<TCanvas *>(gROOT->GetListOfCanvases()->Last());
   std::ofstream("sizes.txt") << DrawListLib::PadJson(c->GetPad(1), 0).size() << "\n";
   gSystem->ChangeDirectory("..");
}
