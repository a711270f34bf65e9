#include "../inc/ParallelSummaries.h"

#include "ROOT/TProcessExecutor.hxx"
#include "ROOT/TSeq.hxx"
#include "TSystem.h"

#include <algorithm>

namespace TrendLib {

std::vector<std::string> SummariseInParallel(const std::vector<std::string> &locations, const std::string &reference,
                                             const TSummaryOptions &options, int jobs)
{
   SysInfo_t info;
   const int cores = gSystem->GetSysInfo(&info) == 0 && info.fCpus > 0 ? info.fCpus : 1;
   const unsigned n = unsigned(std::min<size_t>(jobs > 0 ? jobs : cores, locations.size()));
   auto one = [&](unsigned i) { return SummaryToJson(SummariseRun(locations[i], reference, options)); };
   if (n <= 1) {
      std::vector<std::string> out;
      for (unsigned i = 0; i < locations.size(); ++i)
         out.push_back(one(i));
      return out;
   }
   ROOT::TProcessExecutor pool(n);
   return pool.Map(one, ROOT::TSeqU(unsigned(locations.size())));
}

} // namespace TrendLib
