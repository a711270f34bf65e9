// The phases of bench_trend.C, run once the three libraries are loaded.
#include "../publishing/inc/WorkerPool.h"
#include "../trends/inc/ParallelSummaries.h"

#include "TFile.h"
#include "TH1D.h"
#include "TROOT.h"
#include "TRandom3.h"
#include "TStopwatch.h"
#include "TSystem.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

std::string Top()
{
   return gSystem->DirName(gSystem->DirName(__FILE__));
}

int Env(const char *name, int fallback)
{
   const char *v = std::getenv(name);
   return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

/// Run `r`: `n` histograms of 100 bins in 10 folders, Poisson contents of a
/// Gaussian shape (set bin by bin: fast to write, the same to read as filled ones).
void WriteRun(const std::string &path, int r, int n)
{
   TFile f(path.c_str(), "RECREATE");
   TRandom3 rnd(1000 + r);
   for (int i = 0; i < n; ++i) {
      const char *folder = Form("f%02d", i % 10);
      TDirectory *d = f.GetDirectory(folder) ? f.GetDirectory(folder) : f.mkdir(folder);
      d->cd();
      TH1D h(Form("h%03d", i), Form("histogram %d", i), 100, -5, 5);
      double entries = 0;
      for (int b = 1; b <= 100; ++b) {
         const double x = h.GetBinCenter(b);
         const double c = rnd.Poisson(200 * std::exp(-0.5 * x * x));
         h.SetBinContent(b, c);
         h.SetBinError(b, std::sqrt(c));
         entries += c;
      }
      h.SetEntries(entries);
      h.ResetStats();
      h.Write();
   }
   f.Close();
}

double PeakMegabytes(int who)
{
   rusage u;
   getrusage(who, &u);
   return u.ru_maxrss / 1024.0;
}

void Result(const std::string &what, const std::string &measured, const std::string &target, bool met)
{
   std::cout << "RESULT|" << what << "|" << measured << "|" << target << "|" << (met ? 1 : 0) << std::endl;
}

} // namespace

void TrendBenchPhases()
{
   const int nRuns = Env("BENCH_TREND_RUNS", 1000), nHists = Env("BENCH_TREND_HISTOGRAMS", 200);
   const int cores = DrawListLib::CoresAvailable();

   TStopwatch make;
   gSystem->mkdir("runs", kTRUE);
   std::vector<std::string> runs;
   std::string list;
   for (int r = 0; r <= nRuns; ++r) {
      runs.push_back(Form("runs/run%05d.root", r));
      if (gSystem->AccessPathName(runs.back().c_str()))
         WriteRun(runs.back(), r, nHists);
      if (r < nRuns)
         list += runs.back() + "\n";
   }
   std::cout << nRuns << " runs of " << nHists << " histograms written in " << make.RealTime() << " s" << std::endl;
   std::vector<std::string> locations(runs.begin(), runs.end() - 1);

   // The summary phase alone, every core against one process, side by side.
   TrendLib::TSummaryOptions options;
   TStopwatch sw;
   const auto parallel = TrendLib::SummariseInParallel(locations, runs[0], options, 0);
   const double tAll = sw.RealTime();
   sw.Start();
   const auto serial = TrendLib::SummariseInParallel(locations, runs[0], options, 1);
   const double tOne = sw.RealTime();
   const bool same = parallel == serial;
   const double ratio = tAll / tOne, ideal = 1.0 / cores;
   std::cout << "summary phase: " << tAll << " s on " << cores << " cores, " << tOne << " s in one process"
             << (same ? ", the same summaries" : ", DIFFERENT summaries") << std::endl;
   Result(Form("trend summary phase, %d runs x %d histograms: all %d cores / one process", nRuns, nHists, cores),
          Form("%.3f (%.2fx the ideal %.3f; %.1f s / %.1f s)", ratio, ratio / ideal, ideal, tAll, tOne),
          "<= 1.5x ideal", same && ratio <= 1.5 * ideal);

   // The whole trend afresh (no pages), then one run added to it.
   gSystem->Exec("rm -rf trend");
   sw.Start();
   const int st1 = int(gROOT->ProcessLine(Form("TrendRuns(R\"dl(%s)dl\", \"--no-pages --out trend\");", list.c_str())));
   const double tWhole = sw.RealTime();
   sw.Start();
   const int st2 = int(gROOT->ProcessLine(
      Form("TrendRuns(R\"dl(%s%s)dl\", \"--no-pages --out trend\");", list.c_str(), runs.back().c_str())));
   const double tAdded = sw.RealTime();
   std::cout << "whole trend " << tWhole << " s (status " << st1 << "), one run added " << tAdded << " s (status "
             << st2 << ")" << std::endl;
   Result(Form("trend of %d runs: one run added / the whole afresh", nRuns),
          Form("%.3f (%.2f s / %.1f s)", tAdded / tWhole, tAdded, tWhole), "<= 0.05", tAdded / tWhole <= 0.05);

   const double self = PeakMegabytes(RUSAGE_SELF), children = PeakMegabytes(RUSAGE_CHILDREN);
   Result(Form("trend of %d runs x %d histograms: peak memory (session; largest worker)", nRuns, nHists),
          Form("%.0f MB; %.0f MB", self, children), "<= 1024 MB", self <= 1024 && children <= 1024);
}
