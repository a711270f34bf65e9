// The comparison library's own ACLiC dependency file made true from every
// folder as it loads, as the procedure library does for its own
// (macros/inc/DependencyFile.h): edits of comparison/ are then seen by ACLiC
// whatever folder the next session runs in.
#include "../../macros/inc/DependencyFile.h"
#include "../inc/CompareRunsProcedure.h"

#include "TSystem.h"

#include <dlfcn.h>

namespace CompareRunsLib {

namespace {

struct TComparisonDependenciesAtLoad {
   TComparisonDependenciesAtLoad()
   {
      // Compiled by its absolute name, comparison/src/ in the tree.
      const TString here = __FILE__;
      Dl_info info;
      if (!gSystem->IsAbsoluteFileName(here) || !dladdr(reinterpret_cast<void *>(&RunCompareRuns), &info) ||
          !info.dli_fname)
         return;
      const TString library = info.dli_fname;
      const TString soExt = TString(".") + gSystem->GetSoExt();
      if (!library.EndsWith(soExt))
         return;
      const TString depFile = library(0, library.Length() - soExt.Length()) + ".d";
      const TString tree = gSystem->GetDirName(gSystem->GetDirName(gSystem->GetDirName(here)));
      DrawListLib::MakeDependenciesAbsolute(depFile, gSystem->WorkingDirectory(), tree);
   }
} gComparisonDependenciesAtLoad;

} // namespace

} // namespace CompareRunsLib
