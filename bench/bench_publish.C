// Publishing one 14-pad canvas against ROOT's own pictures of the same canvas
// and of each pad at the same size (900 x 600), measured side by side.
// Run by scripts/bench.sh in bench-out/bench_publish/ with the example run in
// ../data/tpc.root.
// Compiled by ACLiC, against the library of the tree that scripts/bench.sh loads first.
#include "../macros/DrawList.h"
#include "../macros/inc/CanvasPublisher.h"
#include "BenchSetup.h"
#include "RootSaveAs.h"

#include "TCanvas.h"
#include "TError.h"
#include "TFile.h"
#include "TH2.h"
#include "TROOT.h"

#include <iostream>

namespace {

TCanvas *DrawFourteen(TFile *f)
{
   TCanvas *c = new TCanvas("bench_pads", "bench_pads", 1);
   c->Divide(7, 2, 0.01f, 0.01f, 0);
   int i = 0;
   for (TH2 *h : BenchSetup::FourteenMaps(f)) {
      c->cd(++i)->SetLogz(1);
      h->Draw("colz");
   }
   c->Update();
   return c;
}

} // namespace

void bench_publish()
{
   gErrorIgnoreLevel = kWarning;
   TFile *f = BenchSetup::OpenExampleRun();
   if (!f)
      return;
   TCanvas *c = DrawFourteen(f);
   const double ours = BenchSetup::Best([&] { DrawListLib::PublishCanvas(c); });
   const double floor = BenchSetup::Best([&] { SaveWithRoot(c); });
   const double ratio = ours / floor;
   std::cout << "publish: ours " << ours << " s, ROOT's SaveAs " << floor << " s" << std::endl;
   std::cout << Form("RESULT|publishing a 14-pad canvas / ROOT SaveAs of canvas and pads|%.2fx|<= 1.3x|%d", ratio,
                     ratio <= 1.3 ? 1 : 0)
             << std::endl;
}
