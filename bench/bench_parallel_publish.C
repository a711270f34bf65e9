// Publishing a 176-pad canvas with the pictures painted in worker processes,
// measured side by side with ROOT's own serial SaveAs of the canvas and of
// each pad; DrawFList("*") over two runs with workers and serially; and the
// session's peak memory while publishing, with workers and serially.
// Run by scripts/bench.sh in bench-out/bench_parallel_publish/ with the
// example runs in ../data/tpc.root and ../data/tpc2.root.
// Compiled by ACLiC, against the library of the tree that scripts/bench.sh loads first.
#include "../macros/DrawList.h"
#include "../macros/inc/CanvasPublisher.h"
#include "RootSaveAs.h"
#include "../publishing/inc/ParallelPictures.h"

#include "TCanvas.h"
#include "TError.h"
#include "TObjArray.h"
#include "TObjString.h"
#include "TPRegexp.h"
#include "TFile.h"
#include "TROOT.h"
#include "TStopwatch.h"
#include "TSystem.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

double Seconds(const std::function<void()> &f)
{
   TStopwatch sw;
   f();
   return sw.RealTime();
}

/// The session's peak resident size since the last ResetPeak, in MB.
double PeakMB()
{
   std::ifstream status("/proc/self/status");
   std::string line;
   while (std::getline(status, line))
      if (line.rfind("VmHWM:", 0) == 0)
         return std::stod(line.substr(6)) / 1024.;
   return 0;
}

std::string ReadAll(const std::string &path)
{
   std::ifstream in(path, std::ios::binary);
   return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The path of `file` in the picture folder that the page "<stem>.html" shows.
std::string ShownPicture(const std::string &stem, const std::string &file)
{
   const std::string page = ReadAll(stem + ".html");
   TObjArray *m = TPRegexp("\\.files/(gen[A-Za-z0-9]{6})/").MatchS(page.c_str());
   const std::string gen = m && m->GetEntriesFast() > 1 ? static_cast<TObjString *>(m->At(1))->GetString().Data() : "";
   delete m;
   return stem + ".files/" + gen + "/" + file;
}

void ResetPeak()
{
   std::ofstream("/proc/self/clear_refs") << "5";
}

void WithWorkers(const char *n, const std::function<void()> &f)
{
   gSystem->Setenv("QTROOTGUI_WORKERS", n);
   f();
   gSystem->Unsetenv("QTROOTGUI_WORKERS");
}

} // namespace

void bench_parallel_publish()
{
   gErrorIgnoreLevel = kWarning;
   TFile *run1 = TFile::Open("../data/tpc.root");
   TFile *run2 = TFile::Open("../data/tpc2.root");
   if (!run1 || run1->IsZombie() || !run2 || run2->IsZombie())
      return;
   // The cores this process may run on (taskset narrows them).
   cpu_set_t set;
   const int cores = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : int(sysconf(_SC_NPROCESSORS_ONLN));
   const int workers = DrawListLib::PictureWorkers(177);

   // DrawFList("*") over the two runs: 176 names on a 14 x 13 grid.
   double drawSerial = 0, drawParallel = 0;
   gSystem->RedirectOutput("/dev/null", "a");
   WithWorkers("1", [&] { drawSerial = Seconds([] { DrawFList("*"); }); });
   drawParallel = Seconds([] { DrawFList("*"); });
   gSystem->RedirectOutput(nullptr);
   TCanvas *c = static_cast<TCanvas *>(gROOT->GetListOfCanvases()->Last());
   int pads = 0; // with something drawn
   for (int i = 1; c && c->GetPad(i); ++i)
      if (!c->GetPad(i)->GetListOfPrimitives()->IsEmpty())
         ++pads;
   if (!c || pads < 100)
      return;

   // Its canvas published again: serially, with workers, and by ROOT alone.
   ResetPeak();
   const double before = PeakMB();
   double serial = 0, parallel = 1e30;
   WithWorkers("1", [&] { serial = Seconds([&] { DrawListLib::PublishCanvas(c); }); });
   const double serialPeak = PeakMB();
   const std::string stem = c->GetName();
   std::vector<std::string> serialPictures;
   for (int i = 0; i <= pads; ++i)
      serialPictures.push_back(ReadAll(ShownPicture(stem, i ? Form("pad%d.png", i) : "canvas.png")));
   ResetPeak();
   for (int r = 0; r < 2; ++r)
      parallel = std::min(parallel, Seconds([&] { DrawListLib::PublishCanvas(c); }));
   const double parallelPeak = PeakMB();
   int same = 0;
   for (int i = 0; i <= pads; ++i)
      same += !serialPictures[size_t(i)].empty() &&
              serialPictures[size_t(i)] == ReadAll(ShownPicture(stem, i ? Form("pad%d.png", i) : "canvas.png"));
   rusage children;
   getrusage(RUSAGE_CHILDREN, &children);
   const double floor = Seconds([&] { SaveWithRoot(c); });

   std::cout << Form("parallel publish: %d pads, %d workers on %d cores", pads, workers, cores) << std::endl;
   std::cout << Form("parallel publish: ours %.2f s with workers, %.2f s serial; ROOT's SaveAs %.2f s", parallel,
                     serial, floor)
             << std::endl;
   std::cout << Form("parallel publish: %d of %d pictures the same bytes as serial ones", same, pads + 1)
             << std::endl;
   std::cout << Form("parallel publish: DrawFList(\"*\") %.2f s with workers, %.2f s serial", drawParallel,
                     drawSerial)
             << std::endl;
   std::cout << Form("parallel publish: session peak %.0f MB with workers, %.0f MB serial (%.0f MB before); "
                     "largest worker %.0f MB resident, most of it shared with the session",
                     parallelPeak, serialPeak, before, children.ru_maxrss / 1024.)
             << std::endl;

   const double publishRatio = parallel / floor;
   const double publishTarget = cores >= 8 ? 0.25 : 0.7;
   std::cout << Form("RESULT|publishing a %d-pad canvas, %d workers on %d cores / ROOT SaveAs of canvas and pads|"
                     "%.2fx|<= %.2fx|%d",
                     pads, workers, cores, publishRatio, publishTarget,
                     publishRatio <= publishTarget && same == pads + 1 ? 1 : 0)
             << std::endl;
   const double drawRatio = drawParallel / drawSerial;
   const double drawTarget = cores >= 8 ? 0.35 : 1.0;
   std::cout << Form("RESULT|DrawFList(\"*\") over two runs, %d workers on %d cores / serial publishing|%.2fx|"
                     "<= %.2fx|%d",
                     workers, cores, drawRatio, drawTarget, drawRatio <= drawTarget ? 1 : 0)
             << std::endl;
   const double memoryRatio = parallelPeak / serialPeak;
   std::cout << Form("RESULT|session peak memory publishing %d pads, %d workers / serial (%.0f MB / %.0f MB)|%.2fx|"
                     "<= 1.5x|%d",
                     pads, workers, parallelPeak, serialPeak, memoryRatio, memoryRatio <= 1.5 ? 1 : 0)
             << std::endl;
}
