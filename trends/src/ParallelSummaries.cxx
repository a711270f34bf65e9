#include "../inc/ParallelSummaries.h"

#include "../../publishing/inc/WorkerPool.h"

#include "ROOT/TProcessExecutor.hxx"
#include "ROOT/TSeq.hxx"

#include <algorithm>

namespace TrendLib {

std::vector<std::string> SummariseInParallel(const std::vector<std::string> &locations, const std::string &reference,
                                             const TSummaryOptions &options, int jobs)
{
   // The cores this process may use, as the page engine's workers count them.
   const int cores = DrawListLib::CoresAvailable();
   const unsigned n = unsigned(std::min<size_t>(jobs > 0 ? jobs : cores, locations.size()));
   auto one = [&](unsigned i) { return SummaryToJson(SummariseRun(locations[i], reference, options)); };
   if (n <= 1) {
      std::vector<std::string> out;
      for (unsigned i = 0; i < locations.size(); ++i)
         out.push_back(one(i));
      return out;
   }
   ReadReferenceOnce(reference, options);
   // The executor gives results in the order they are done: each carries its index.
   ROOT::TProcessExecutor pool(n);
   auto numbered = [&](unsigned i) { return std::to_string(i) + "\t" + one(i); };
   std::vector<std::string> done = pool.Map(numbered, ROOT::TSeqU(unsigned(locations.size())));
   std::vector<std::string> out(locations.size());
   for (std::string &d : done) {
      const size_t tab = d.find('\t');
      const unsigned long i = std::stoul(d.substr(0, tab));
      if (i < out.size())
         out[i] = d.substr(tab + 1);
   }
   return out;
}

} // namespace TrendLib
