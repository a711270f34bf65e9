// What one pad of a grid costs, painted, nothing published: DrawList with one
// histogram on an 80 x 50 grid given whole (what the grid itself takes), and
// with 4 000 histograms on its computed grid (what a drawn pad takes). The
// growth of the resident size a pad of the first is set against the bound on
// grids given whole: that many pads must fit in 1 GB.
// Run by scripts/bench.sh in bench-out/bench_gridpads/.
#include "../macros/DrawList.h"
#include "../plotting/inc/CanvasGrid.h"

#include "TCanvas.h"
#include "TH1F.h"
#include "TROOT.h"
#include "TStopwatch.h"
#include "TSystem.h"

#include <cstdio>

namespace {

double ResidentKB()
{
   ProcInfo_t info;
   gSystem->GetProcInfo(&info);
   return info.fMemResident;
}


/// Resident growth a pad, in kB, of DrawList over `NF` histograms on an nx x ny grid
/// (0 x 0: computed); `pads` and `seconds` tell what it made and how long it took.
double PerPad(const char *prefix, int NF, int nx, int ny, int &pads, double &seconds)
{
   gROOT->cd();
   for (int i = 0; i < NF; ++i)
      (new TH1F(Form("%s%04d", prefix, i), "", 10, 0, 1))->Fill(0.5);
   const double before = ResidentKB();
   TStopwatch watch;
   gSystem->RedirectOutput("/dev/null", "a");
   DrawList(Form("^%s", prefix), "", nx, ny, 0, 0, 0, 0, 9, kFALSE);
   gSystem->RedirectOutput(nullptr);
   seconds = watch.RealTime();
   TCanvas *c = static_cast<TCanvas *>(gROOT->GetListOfCanvases()->FindObject(prefix));
   pads = c ? c->GetListOfPrimitives()->GetSize() : 0;
   return pads > 0 ? (ResidentKB() - before) / pads : -1;
}

} // namespace

void bench_gridpads()
{
   // A grid given whole far larger than its selection: what the grid itself costs.
   int emptyPads = 0, drawnPads = 0;
   double emptySeconds = 0, drawnSeconds = 0;
   const double empty = PerPad("ge_", 1, 80, 50, emptyPads, emptySeconds);
   // A computed grid, every pad drawn (histogram, statistics box, frame).
   const double drawn = PerPad("gd_", 4000, 0, 0, drawnPads, drawnSeconds);
   if (empty < 0 || drawn < 0)
      return;
   const Long64_t bound = DrawListLib::kMaxGridPads;
   const double atBound = empty * bound / 1024.;
   printf("grid pads: %d pads given whole for 1 histogram in %.1f s, %.2f kB a pad; %d drawn pads in %.1f s, %.2f kB "
          "a pad\n",
          emptyPads, emptySeconds, empty, drawnPads, drawnSeconds, drawn);
   printf("RESULT|grid given whole, %d pads: resident size a pad (%lld pads: %.0f MB)|%.1f kB|<= %.1f kB|%d\n",
          emptyPads, bound, atBound, empty, 1024. * 1024. / bound, atBound <= 1024. ? 1 : 0);
}
