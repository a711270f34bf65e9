// The comparison of runs for unattended use (CI): every histogram of the
// candidate runs against the reference's of the same path, with an exit
// status, result files and a report of pages.
//
//   root [0] .L macros/DrawList.C+
//   root [1] .L macros/CompareRuns.C+
//   root [2] CompareRuns("ref/run.root", "new/run.root", "--json out.json --tests ks,chi2,norm")
//
// The command drawlist-compare calls it; PyROOT can too. It builds on the
// procedure library (its selection of histogram keys, its grid, its ratio
// views and its page engine), which must be loaded first: ACLiC links this
// library against it. Like DrawList.C it exposes its one procedure only.

#include "Rtypes.h"

/// Compares every histogram of each candidate with the reference's of the
/// same path. `candidates`: one or more runs, one a line (or separated by ';'
/// when on one line);
/// `options`: those of drawlist-compare (--help), separated by blanks or one
/// a line. Returns 0 when every tested histogram passes, 1 when one fails,
/// 2 on an error, which ROOT's Error says.
Int_t CompareRuns(const char *reference, const char *candidates, const char *options = "");

#ifndef __CLING__

#include "../comparison/inc/CompareRunsProcedure.h"

#include "TError.h"
#include "TString.h"

// The comparison of runs is compiled into this library (a unity build); the
// CMake build compiles each source on its own (DRAWLIST_SEPARATE_SOURCES).
// The comparison core (tests, escapes, colours and labels of runs) lives in
// the procedure library, which DrawFList's pads share with this one.
#ifndef DRAWLIST_SEPARATE_SOURCES
#include "../comparison/src/Thresholds.cxx"
#include "../comparison/src/CompareOptions.cxx"
#include "../comparison/src/RunInputs.cxx"
#include "../comparison/src/HistogramWalk.cxx"
#include "../comparison/src/ComparisonResults.cxx"
#include "../comparison/src/ResultWriters.cxx"
#include "../comparison/src/CiAnnotations.cxx"
#include "../comparison/src/RunSummaryPage.cxx"
#include "../comparison/src/RunProgress.cxx"
#include "../comparison/src/ReportFolder.cxx"
#include "../comparison/src/ComparisonPages.cxx"
#include "../comparison/src/CompareRunsProcedure.cxx"
#include "../comparison/src/DependencyFileAtLoad.cxx"
#endif // DRAWLIST_SEPARATE_SOURCES

#include "TSystem.h"

Int_t CompareRuns(const char *reference, const char *candidates, const char *options)
{
   // The machinery it builds on lives in the procedure library.
   if (!TString(gSystem->GetLibraries()).Contains("DrawList_C")) {
      Error("CompareRuns", "load the procedure library first: .L macros/DrawList.C+");
      return 2;
   }
   return CompareRunsLib::RunCompareRuns(reference, candidates, options);
}

#endif // __CLING__
