// The comparison library's own ACLiC dependency file made true from every
// folder as it loads, as the procedure library does for its own
// (common/inc/DependencyFile.h): edits of comparison/ are then seen by ACLiC
// whatever folder the next session runs in.
#include "../../common/inc/DependencyFile.h"
#include "../inc/CompareRunsProcedure.h"

namespace CompareRunsLib {

namespace {

struct TComparisonDependenciesAtLoad {
   TComparisonDependenciesAtLoad()
   {
      DrawListLib::MakeLoadedDependenciesAbsolute(reinterpret_cast<void *>(&RunCompareRuns), __FILE__);
   }
} gComparisonDependenciesAtLoad;

} // namespace

} // namespace CompareRunsLib
