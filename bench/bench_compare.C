// Publishing a 14-pad DrawFList comparison with its results (caption rows,
// ratio views, badge, record, compare.html) against the same publication
// without them, side by side; and the rewrite of compare.html for folders of
// 250 to 2000 compared histograms, which must grow linearly.
// Run by scripts/bench.sh in bench-out/bench_compare/ with the example run in
// ../data/tpc.root.
// Compiled by ACLiC, against the library of the tree that scripts/bench.sh loads first.
#include "../macros/DrawList.h"
#include "../macros/inc/CanvasPublisher.h"
#include "../comparison/inc/ComparisonSummary.h"
#include "../external/QtRootGui/inc/TQtCanvas2Html.h"
#include "BenchSetup.h"

#include "TCanvas.h"
#include "TError.h"
#include "TFile.h"
#include "TH2.h"
#include "TROOT.h"
#include "TRandom3.h"
#include "TSystem.h"

#include <algorithm>
#include <fstream>
#include <iostream>

#include <unistd.h>

namespace {

using BenchSetup::Best;

/// Three runs of 14 profiles each, made from the example run's response maps
/// with a gain of its own per run, compared by DrawFList.
TCanvas *FourteenComparisons(TFile *data)
{
   const std::vector<TH2 *> maps = BenchSetup::FourteenMaps(data);
   TRandom3 rnd(1);
   for (int r = 0; r < 3; ++r) {
      gSystem->mkdir(Form("run%d", r + 1));
      TFile *f = TFile::Open(Form("run%d/cmp.root", r + 1), "RECREATE");
      for (size_t i = 0; i < maps.size(); ++i) {
         TH1 *p = maps[i]->ProjectionY(Form("cmpbench_%02zu", i));
         p->SetDirectory(f);
         for (int b = 1; b <= p->GetNbinsX(); ++b)
            p->SetBinContent(b, p->GetBinContent(b) * (1 + 0.02 * r) + rnd.Gaus(0, 1));
      }
   }
   DrawFList("^cmpbench_", "", 0, 0);
   return static_cast<TCanvas *>(gROOT->GetListOfCanvases()->FindObject("cmpbench_"));
}

/// A folder whose records hold `n` compared histograms (10 per page, 3 files each).
void FillFolder(const TString &folder, int n)
{
   gSystem->Exec(Form("rm -rf %s && mkdir -p %s", folder.Data(), folder.Data()));
   TRandom3 rnd(7);
   for (int page = 0; page * 10 < n; ++page) {
      DrawListLib::TPageComparisons p;
      p.page = TString::Format("page%04d.html", page);
      p.canvas = TString::Format("page%04d", page);
      std::ofstream(Form("%s/%s", folder.Data(), p.page.Data())) << "<!DOCTYPE html>\n";
      for (int i = 0; i < 10 && page * 10 + i < n; ++i) {
         DrawListLib::TPadComparison pad;
         pad.pad = i + 1;
         pad.name = TString::Format("OuterPadRcSigmaSQ_%04d_%d", page, i);
         for (int l = 0; l < 3; ++l) {
            DrawListLib::TFileComparison f;
            f.label = TString::Format("runs/run%d", l + 1);
            f.histogram = pad.name;
            f.entries = 10000 + l;
            f.state = l ? DrawListLib::TFileComparison::kTested : DrawListLib::TFileComparison::kReference;
            f.ks = rnd.Uniform();
            f.chi2 = rnd.Uniform() * 0.05;
            pad.files.push_back(f);
         }
         p.pads.push_back(pad);
      }
      DrawListLib::StoreComparisonRecord(folder + "/", p);
   }
}

} // namespace

void bench_compare()
{
   gErrorIgnoreLevel = kWarning;
   TFile *data = BenchSetup::OpenExampleRun();
   if (!data)
      return;
   TCanvas *c = FourteenComparisons(data);
   if (!c)
      return;
   // Side by side, alternating, best of each.
   double ours = 1e30, plain = 1e30;
   for (int r = 0; r < 3; ++r) {
      ours = std::min(ours, Best([&] { DrawListLib::PublishCanvas(c); }, 1));
      plain = std::min(plain, Best([&] { TQtCanvas2Html(c, 900, 600, "./", nullptr); }, 1));
   }
   const double ratio = ours / plain;
   std::cout << "compare: with results " << ours << " s, without " << plain << " s" << std::endl;
   std::cout << Form("RESULT|publishing a 14-pad comparison with its results / without them|%.2fx|<= 1.2x|%d", ratio,
                     ratio <= 1.2 ? 1 : 0)
             << std::endl;

   // All folders are filled and their records flushed to disk first: a
   // rewrite measured right after its folder was written waits in its fsync
   // for those records, more the larger the folder. Then rounds over all
   // sizes, the best of each kept: a disturbance of the machine hits one
   // round of one size, not a whole size.
   const int sizes[] = {250, 500, 1000, 2000};
   double perHist[4] = {1e30, 1e30, 1e30, 1e30}, at1000 = 0;
   for (int n : sizes)
      FillFolder(TString::Format("summary%d", n), n);
   ::sync();
   for (int round = 0; round < 3; ++round)
      for (int k = 0; k < 4; ++k) {
         const TString folder = TString::Format("summary%d", sizes[k]);
         perHist[k] = std::min(perHist[k], Best([&] { DrawListLib::UpdateComparisonSummary(folder); }) / sizes[k]);
      }
   for (int k = 0; k < 4; ++k) {
      if (sizes[k] == 1000)
         at1000 = perHist[k] * sizes[k];
      std::cout << "summary: " << sizes[k] << " histograms rewritten in " << perHist[k] * sizes[k] * 1e3 << " ms"
                << std::endl;
   }
   const double growth = perHist[3] / perHist[0];
   std::cout << Form("RESULT|compare.html rewrite at 1000 compared histograms (report)|%.0f ms|-|1", at1000 * 1e3)
             << std::endl;
   std::cout << Form("RESULT|compare.html rewrite, time per histogram at 2000 / at 250|%.2fx|<= 1.3x|%d", growth,
                     growth <= 1.3 ? 1 : 0)
             << std::endl;
}
