// The demo of `make demo`, run by scripts/demo.sh in demo-out/ after the library
// (.L macros/DrawList.C+) is loaded, with the example runs in run1/, run2/ and
// run3/ (examples/MakeExampleData.C). Each step draws and publishes into the
// working directory; a new procedure gets its own step below.

#include "TFile.h"
#include "TROOT.h"
#include "TString.h"

#include <iostream>

#include "../macros/DrawList.h"

namespace DemoSteps {

/// Run 1 alone: the response colour maps, the 1-D fits with their overlays, the laser.
void DrawListOnRun1(TFile *run1)
{
   run1->cd();
   // The response maps with their Y-slices fitted; the records go to Tcheb.out.
   DrawList("^pad_X_RC*", "", 7, 2, 0, 2, -0.4, 0.6, 9, kTRUE);
   DrawList("TimeRcFWHMNoise", "", 2, 2, 0, 2, -0.4, 0.6, 9, kTRUE);
   DrawList("^SL", "", 4, 3, 0, 0, 0, 0, 9, kTRUE);
}

/// The fixed families of run 1, one call each.
void DriversOnRun1(TFile *run1)
{
   run1->cd();
   DrawFits("Rc");
   DrawPadsAll();
}

/// The laser histograms of run 1: drawn with their stored fits, then with the
/// slices of the 2-D ones fitted.
void LaserOnRun1(TFile *run1)
{
   run1->cd();
   DrawLaser("^SL.*", "", 0, 0, 0, 0, 0, 0, 7);
   DrawLaser("^SL.*", "fits", 0, 0, 0, 2, 0, 0, 7);
}

/// The three runs compared: one colour per run, and the union of the maps.
/// Every comparison page adds its rows to compare.html.
void CompareRuns()
{
   DrawFList("OuterPadRcNoiseConv*", "", 0, 0);
   DrawFList("^InnerTimeRcFWHMNoise", "", 0, 0);
   DrawFAll("Rc", "");
   DrawF2List("^pad_eta_RC", "", 0, 0);
}

} // namespace DemoSteps

/// One step of the demo, in a ROOT session of its own, so that what one step
/// leaves in memory (slice histograms, objects read from keys) does not change
/// what the next one selects. scripts/demo.sh runs the steps in order.
void demo(const char *step = "drawlist", const char *run1 = "run1/tpc.root", const char *run2 = "run2/tpc.root",
          const char *run3 = "run3/tpc.root")
{
   TFile *f1 = TFile::Open(run1, "READ");
   TFile *f2 = TFile::Open(run2, "READ");
   TFile *f3 = TFile::Open(run3, "READ");
   if (!f1 || f1->IsZombie() || !f2 || f2->IsZombie() || !f3 || f3->IsZombie()) {
      std::cerr << "demo: the example runs are missing: run scripts/demo.sh" << std::endl;
      return;
   }
   const TString s = step;
   if (s == "drawlist")
      DemoSteps::DrawListOnRun1(f1);
   else if (s == "drivers")
      DemoSteps::DriversOnRun1(f1);
   else if (s == "compare")
      DemoSteps::CompareRuns();
   else if (s == "laser")
      DemoSteps::LaserOnRun1(f1);
   else
      std::cerr << "demo: no step " << step << std::endl;
}
