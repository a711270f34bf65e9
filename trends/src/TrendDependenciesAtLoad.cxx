// The trends library's own ACLiC dependency file made true from every folder
// as it loads, as the comparison's is (comparison/src/DependencyFileAtLoad.cxx):
// edits of trends/ are then seen by ACLiC whatever folder the next session runs in.
#include "../../common/inc/DependencyFile.h"
#include "../inc/TrendRunsProcedure.h"

namespace TrendLib {

namespace {

struct TTrendDependenciesAtLoad {
   TTrendDependenciesAtLoad()
   {
      DrawListLib::MakeLoadedDependenciesAbsolute(reinterpret_cast<void *>(&RunTrendRuns), __FILE__);
   }
} gTrendDependenciesAtLoad;

} // namespace

} // namespace TrendLib
