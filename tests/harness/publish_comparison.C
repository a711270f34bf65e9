// One of several sessions publishing a comparison into one folder at once
// (test_comparison_summary): writes two runs of its own, waits until every
// session is ready, then publishes DrawFList's canvas "<tag>_" `rounds` times.
#include "TFile.h"
#include "TH1F.h"
#include "TRandom3.h"
#include "TSystem.h"

#include "StartTogether.h"

#include "../../macros/DrawList.h"

void publish_comparison(const char *tag, int sessions, int rounds)
{
   TRandom3 rnd(tag[0]);
   for (const char *run : {"one", "two"}) {
      const TString path = TString::Format("runs_%s/%s/f.root", tag, run);
      gSystem->mkdir(gSystem->DirName(path), kTRUE);
      TFile *f = TFile::Open(path, "RECREATE");
      for (int i = 0; i < 3; ++i) {
         TH1F *h = new TH1F(Form("%s_h%d", tag, i), "h", 30, -3, 3);
         for (int k = 0; k < 2000; ++k)
            h->Fill(rnd.Gaus(run[1] == 'w' ? 0.3 * i : 0., 1));
      }
      f->cd();
   }
   StartTogether(tag, sessions);
   for (int r = 0; r < rounds; ++r)
      DrawFList(Form("^%s_", tag), "", 0, 0);
}
