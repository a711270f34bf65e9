// The demo of `make demo`, run by scripts/demo.sh in demo-out/ after the library
// (.L macros/DrawList.C+) is loaded, with the example runs in run1/, run2/ and
// run3/ (examples/MakeExampleData.C). Each step draws and publishes into the
// working directory; a new procedure gets its own step below.

#include "TFile.h"
#include "TROOT.h"
#include "TString.h"

#include <iostream>

void DrawList(const Char_t *pattern, const Char_t *ctitle, Int_t nx, Int_t ny, Int_t color, Int_t iSlices,
              Double_t ymin, Double_t ymax, Int_t NparMax, Bool_t zoom);

namespace DemoSteps {

/// Run 1 alone: the response colour maps, the 1-D fits with their overlays, the laser.
void DrawListOnRun1(TFile *run1)
{
   run1->cd();
   DrawList("^pad_X_RC*", "", 7, 2, 0, 0, -0.4, 0.6, 9, kTRUE);
   DrawList("TimeRcFWHMNoise", "", 2, 2, 0, 2, -0.4, 0.6, 9, kTRUE);
   DrawList("^SL", "", 4, 3, 0, 0, 0, 0, 9, kTRUE);
}

} // namespace DemoSteps

void demo(const char *run1 = "run1/tpc.root", const char *run2 = "run2/tpc.root", const char *run3 = "run3/tpc.root")
{
   TFile *f1 = TFile::Open(run1, "READ");
   TFile *f2 = TFile::Open(run2, "READ");
   TFile *f3 = TFile::Open(run3, "READ");
   if (!f1 || f1->IsZombie() || !f2 || f2->IsZombie() || !f3 || f3->IsZombie()) {
      std::cerr << "demo: the example runs are missing: run scripts/demo.sh" << std::endl;
      return;
   }
   DemoSteps::DrawListOnRun1(f1);
   // Steps over all three open runs (multi-file comparison) and the drivers go here.
}
