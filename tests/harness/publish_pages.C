// One of the sessions publishing into one folder at once (test_concurrent_publishing):
// waits until all `sessions` are ready, then publishes, `rounds` times, its own
// canvas "conc_<tag>" and the canvas "conc_shared" that every session publishes.
#include "TH1F.h"
#include "TROOT.h"
#include "TSystem.h"

#include "StartTogether.h"

#include "../../macros/DrawList.h"

void publish_pages(const char *tag, int sessions, int rounds)
{
   StartTogether(tag, sessions);
   gROOT->cd();
   for (int r = 0; r < rounds; ++r) {
      for (const TString &n : {TString::Format("conc_%s", tag), TString("conc_shared")}) {
         for (int k = 0; k < 3; ++k) {
            TH1F *h = new TH1F(Form("%s_h%d", n.Data(), k), Form("%s round %d", tag, r), 20, 0, 1);
            h->FillRandom("gaus", 500);
         }
         DrawList(Form("^%s_h", n.Data()), "", 0, 0, 0, 0, 0, 0, 9, kTRUE);
      }
   }
}
