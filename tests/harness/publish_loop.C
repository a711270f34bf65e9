// A session that publishes the canvas "kill_" over and over into the working
// directory, until it is killed (test_killed_publication); "started" tells
// that its first publication is done.
#include "TH2F.h"
#include "TRandom3.h"
#include "TROOT.h"
#include "TSystem.h"

#include "../../macros/DrawList.h"

void publish_loop()
{
   gROOT->cd();
   TRandom3 rnd(0);
   std::vector<TH2F *> maps;
   for (int k = 0; k < 6; ++k)
      maps.push_back(new TH2F(Form("kill_%d", k), "map", 60, 0, 1, 60, 0, 1));
   for (int round = 0;; ++round) {
      for (TH2F *h : maps) {
         h->Reset();
         for (int n = 0; n < 3000; ++n)
            h->Fill(rnd.Gaus(0.5, 0.2), rnd.Gaus(0.5, 0.2));
      }
      DrawList("^kill_", "", 0, 0, 0, 0, 0, 0, 9, kTRUE);
      if (round == 0)
         gSystem->Exec("touch started");
   }
}
