// The maps of test_interrupted_publication: 36 of them, so that a
// publication of their canvas lasts long enough to be interrupted.
#include "TH2F.h"
#include "TROOT.h"
#include "TRandom3.h"

void interrupt_fixture()
{
   gROOT->cd();
   TRandom3 rnd(5);
   for (int i = 0; i < 36; ++i) {
      TH2F *h = new TH2F(Form("intr_%d", i), "map", 200, 0, 1, 200, 0, 1);
      for (int k = 0; k < 20000; ++k)
         h->Fill(rnd.Rndm(), rnd.Rndm());
   }
}
