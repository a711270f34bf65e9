// Run by test_parallel_pictures in a ROOT session with graphics (under a
// virtual X server): publishes one canvas serially and with workers, then
// shows that the session's window still answers.
#include "../../external/QtRootGui/inc/TQtCanvas2Html.h"

#include "TCanvas.h"
#include "TF2.h"
#include "TH2F.h"
#include "TROOT.h"
#include "TSystem.h"
#include "TVirtualX.h"

#include <cstdio>

void publish_with_graphics()
{
   TCanvas *c = new TCanvas("gfx", "gfx", 700, 500);
   std::printf("graphics: %s batch %d\n", gVirtualX->ClassName(), gROOT->IsBatch());
   c->Divide(2, 4);
   TF2 shape("shape", "xygaus", -3, 3, -3, 3);
   shape.SetParameters(1, 0, 1, 0, 1);
   for (int i = 1; i <= 8; ++i) {
      c->cd(i);
      TH2F *h = new TH2F(Form("g%d", i), "map", 30, -3, 3, 30, -3, 3);
      h->FillRandom("shape", 2000 * i);
      h->Draw("colz");
   }
   c->Update();
   gSystem->ProcessEvents();
   const UInt_t w = c->GetWindowWidth(), h = c->GetWindowHeight();
   gSystem->mkdir("gserial");
   gSystem->mkdir("gparallel");
   gSystem->Setenv("QTROOTGUI_WORKERS", "1");
   TQtCanvas2Html(c, 900, 600, "gserial", nullptr);
   gSystem->Setenv("QTROOTGUI_WORKERS", "5");
   TQtCanvas2Html(c, 900, 600, "gparallel", nullptr);
   // The window is drawn again and read back through the X connection.
   c->cd(2);
   c->Modified();
   c->Update();
   gSystem->ProcessEvents();
   c->SaveAs("after.png");
   if (c->GetWindowWidth() == w && c->GetWindowHeight() == h && !gSystem->AccessPathName("after.png"))
      std::printf("graphics: window still answers\n");
}
