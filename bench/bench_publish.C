// Publishing one 14-pad canvas against ROOT's own pictures of the same canvas
// and of each pad at the same size (900 x 600), measured side by side.
// Run by scripts/bench.sh in bench-out/bench_publish/ with the example run in
// ../data/tpc.root.
#include "../macros/DrawList.C"
#include "../plotting/inc/CanvasPublisher.h"
#include "RootSaveAs.h"

#include "TCanvas.h"
#include "TError.h"
#include "TKey.h"
#include "TFile.h"
#include "TH2.h"
#include "TROOT.h"
#include "TStopwatch.h"

#include <algorithm>
#include <iostream>

namespace {

TCanvas *DrawFourteen(TFile *f)
{
   TCanvas *c = new TCanvas("bench_pads", "bench_pads", 1);
   c->Divide(7, 2, 0.01f, 0.01f, 0);
   int i = 0;
   TIter next(f->GetListOfKeys());
   while (TKey *key = static_cast<TKey *>(next())) {
      if (!TString(key->GetName()).BeginsWith("pad_X_RC") || i == 14)
         continue;
      TH2 *h = dynamic_cast<TH2 *>(key->ReadObj());
      if (!h)
         continue;
      c->cd(++i)->SetLogz(1);
      h->Draw("colz");
   }
   c->Update();
   return c;
}

double Best(std::function<void()> f, int repeat = 3)
{
   double best = 1e30;
   for (int r = 0; r < repeat; ++r) {
      TStopwatch sw;
      f();
      best = std::min(best, sw.RealTime());
   }
   return best;
}

} // namespace

void bench_publish()
{
   gErrorIgnoreLevel = kWarning;
   TFile *f = TFile::Open("../data/tpc.root");
   if (!f || f->IsZombie())
      return;
   TCanvas *c = DrawFourteen(f);
   const double ours = Best([&] { DrawListLib::PublishCanvas(c); });
   const double floor = Best([&] { SaveWithRoot(c); });
   const double ratio = ours / floor;
   std::cout << "publish: ours " << ours << " s, ROOT's SaveAs " << floor << " s" << std::endl;
   std::cout << Form("RESULT|publishing a 14-pad canvas / ROOT SaveAs of canvas and pads|%.2fx|<= 1.3x|%d", ratio,
                     ratio <= 1.3 ? 1 : 0)
             << std::endl;
}
