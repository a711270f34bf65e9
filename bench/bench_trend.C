// Trends over many runs: 1,000 runs of 200 histograms (BENCH_TREND_RUNS and
// BENCH_TREND_HISTOGRAMS scale it). The summary phase with every core
// against one process (target: at most 1.5x the ideal 1/cores), one run
// added to a trend whose summaries are kept against the whole trend made
// afresh (target: at most 0.05x), and the trend's peak memory (at most 1 GB).
// Run by scripts/bench.sh in bench-out/bench_trend/ with DrawList.C loaded;
// the phases (TrendBenchPhases.C) run once the other two libraries are.
#include "TROOT.h"
#include "TSystem.h"

#include <string>

void bench_trend()
{
   const std::string top = gSystem->DirName(gSystem->DirName(__FILE__));
   gROOT->ProcessLine((".L " + top + "/macros/CompareRuns.C+").c_str());
   gROOT->ProcessLine((".L " + top + "/macros/TrendRuns.C+").c_str());
   gROOT->ProcessLine((".x " + top + "/bench/TrendBenchPhases.C").c_str());
}
