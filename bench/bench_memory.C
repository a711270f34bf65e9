// Memory of DrawPadsAll over the example run: the peak resident size of one
// call, and the growth over ten more calls beyond what ROOT keeps by design
// (each call's twelve canvases replace the previous call's). Then the growth
// of twenty calls of DrawFList("*","all") over two runs and of DrawList("*"),
// from the second call to the twentieth: the first reads the keys into the
// files' memory lists, the later ones find the same copies again.
// Run by scripts/bench.sh in bench-out/bench_memory/ with ../data/tpc.root
// and ../data/tpc2.root.
#include "TFile.h"
#include "TROOT.h"
#include "TSystem.h"

#include <sys/resource.h>

#include <cstdio>
#include <functional>

namespace {

double ResidentMB()
{
   ProcInfo_t info;
   gSystem->GetProcInfo(&info);
   return info.fMemResident / 1024.;
}

double PeakMB()
{
   rusage usage;
   getrusage(RUSAGE_SELF, &usage);
   return usage.ru_maxrss / 1024.;
}

/// Resident growth from the second call of `call` to the twentieth, as a RESULT line.
void RepeatedCalls(const char *what, const std::function<void()> &call)
{
   double second = 0;
   for (int i = 1; i <= 20; ++i) {
      gSystem->RedirectOutput("/dev/null", "a");
      call();
      gSystem->RedirectOutput(nullptr);
      if (i == 2)
         second = ResidentMB();
   }
   const double growth = ResidentMB() - second;
   const double allowed = 5;
   printf("memory: %s, resident %.1f MB after the second call, %.1f MB after the twentieth\n", what, second,
          second + growth);
   printf("RESULT|%s: resident growth from call 2 to 20|%.1f MB|<= %.0f MB|%d\n", what, growth, allowed,
          growth <= allowed ? 1 : 0);
}

} // namespace

void bench_memory()
{
   TFile *f = TFile::Open("../data/tpc.root");
   if (!f || f->IsZombie())
      return;
   const double before = ResidentMB();
   gSystem->RedirectOutput("/dev/null", "a");
   f->cd();
   DrawPadsAll();
   gSystem->RedirectOutput(nullptr);
   const double first = ResidentMB();
   const double peak = PeakMB();
   const int canvases = gROOT->GetListOfCanvases()->GetSize();
   gSystem->RedirectOutput("/dev/null", "a");
   for (int i = 0; i < 10; ++i) {
      f->cd();
      DrawPadsAll();
   }
   gSystem->RedirectOutput(nullptr);
   const double after = ResidentMB();
   const double growth = after - first;
   printf("memory: before %.1f MB, after one DrawPadsAll %.1f MB (peak %.1f MB), after ten more %.1f MB\n", before,
          first, peak, after);
   printf("memory: canvases %d after the first call, %d after ten more\n", canvases,
          gROOT->GetListOfCanvases()->GetSize());
   // Allocator noise: a few MB over ten calls is no growth.
   const double allowed = 5;
   printf("RESULT|DrawPadsAll: resident growth over 10 calls (peak %.0f MB)|%.1f MB|<= %.0f MB|%d\n", peak, growth,
          allowed, growth <= allowed && gROOT->GetListOfCanvases()->GetSize() == canvases ? 1 : 0);

   TFile *f2 = TFile::Open("../data/tpc2.root");
   if (!f2 || f2->IsZombie())
      return;
   RepeatedCalls("DrawFList(\"*\",\"all\") over two runs", [] { DrawFList("*", "all"); });
   RepeatedCalls("DrawList(\"*\")", [f] {
      f->cd();
      DrawList("*");
   });
}
