// Trends of histograms over many runs, for a study at the prompt and for CI:
// per run and histogram its entries, integral, means, widths, fitted
// parameters and test metrics against a reference run, bands over the runs,
// the runs that leave them, pages and result files.
//
//   root [0] .L macros/DrawList.C+
//   root [1] .L macros/CompareRuns.C+
//   root [2] .L macros/TrendRuns.C+
//   root [3] TrendRuns("runs/run1001.root;runs/run1002.root", "--out trend --csv trend.csv")
//
// The command drawlist-trend calls it; PyROOT can too. It builds on the
// procedure library and the comparison's (its tests, its key walk, its
// pages), loaded first: ACLiC links this library against them.

#include "Rtypes.h"

#include <string>

// ROOT's multi-process executor summarises the runs; ACLiC links it in.
R__LOAD_LIBRARY(libMultiProc)

/// Trends every histogram of `runs` (separated by ';' or new lines; files,
/// root:// URLs or folders; none when the options give --runs FILE) with the
/// `options` of drawlist-trend (--help). Returns 0 when no run leaves a
/// band, 1 when one does or a run cannot be read, 2 on an error.
Int_t TrendRuns(const char *runs, const char *options = "");

/// The summary of one run as JSON text, against `reference` (empty: no
/// tests), with the summary options of `options` (--tests, --select,
/// --exclude): what a Dask worker computes for a trend.
std::string TrendRunSummary(const char *run, const char *reference, const char *options = "");

#ifndef __CLING__

// ACLiC compiles the trends' sources in, one unity build; the CMake build
// compiles each source on its own (DRAWLIST_SEPARATE_SOURCES).
#ifndef DRAWLIST_SEPARATE_SOURCES
#include "../trends/src/RunSummary.cxx"
#include "../trends/src/TrendInputs.cxx"
#include "../trends/src/RunIdentity.cxx"
#include "../trends/src/SummaryCache.cxx"
#include "../trends/src/ParallelSummaries.cxx"
#include "../trends/src/DaskSummaries.cxx"
#include "../trends/src/TrendBands.cxx"
#include "../trends/src/TrendTable.cxx"
#include "../trends/src/TrendWriters.cxx"
#include "../trends/src/TrendOptions.cxx"
#include "../trends/src/TrendSummaryPage.cxx"
#include "../trends/src/TrendPages.cxx"
#include "../trends/src/TrendRunsProcedure.cxx"
#include "../trends/src/TrendDependenciesAtLoad.cxx"
#else
#include "../trends/inc/TrendRunsProcedure.h"
#endif // DRAWLIST_SEPARATE_SOURCES

#include "TError.h"
#include "TSystem.h"

namespace {

bool LibrariesLoaded()
{
   const TString libs = gSystem->GetLibraries();
   if (libs.Contains("DrawList_C") && libs.Contains("CompareRuns_C"))
      return true;
   Error("TrendRuns", "load the libraries it builds on first: .L macros/DrawList.C+ and .L macros/CompareRuns.C+");
   return false;
}

} // namespace

Int_t TrendRuns(const char *runs, const char *options)
{
   if (!LibrariesLoaded())
      return 2;
   return TrendLib::RunTrendRuns(runs, options);
}

std::string TrendRunSummary(const char *run, const char *reference, const char *options)
{
   if (!LibrariesLoaded())
      return "";
   return TrendLib::RunSummaryJson(run, reference, options);
}

#endif // __CLING__
