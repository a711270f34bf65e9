// Publishes one canvas for the browser check: five histograms on a 3 x 2 grid
// (one pad left empty), each filled with a colour of its own so that a
// picture shows which pad it is, under a canvas name and titles full of
// characters that file names, URLs and HTML must not take literally.
#include "TFile.h"
#include "TH1F.h"
#include "TRandom3.h"

void publisher_fixture()
{
   TFile *f = TFile::Open("fixture.root", "RECREATE");
   const Color_t colours[] = {kRed, kGreen, kBlue, kMagenta, kCyan};
   TRandom3 rnd(7);
   for (int i = 0; i < 5; ++i) {
      TH1F *h = new TH1F(Form("pub_%d", i), Form("<i>shape</i> & \"%d\"", i + 1), 40, -4, 4);
      for (int n = 0; n < 4000; ++n)
         h->Fill(rnd.Gaus(0.5 * i - 1., 0.6 + 0.1 * i));
      h->SetFillColor(colours[i]);
      h->SetFillStyle(1001);
   }
   DrawList("^pub_", "<b>&\"'$(x);|% #?", 0, 0, 0, 0, 0, 0, 9, kTRUE);
   f->cd();
}
