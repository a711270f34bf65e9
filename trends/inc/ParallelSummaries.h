// The summaries of many runs made in parallel processes: ROOT's
// TProcessExecutor forks workers that each read whole runs and send back only
// their summaries' JSON text.
#ifndef DRAWLIST_PARALLELSUMMARIES_H
#define DRAWLIST_PARALLELSUMMARIES_H

#include "RunSummary.h"

#include <string>
#include <vector>

namespace TrendLib {

/// The JSON summary of each location, in their order; `jobs` processes (0:
/// one per core), none forked for one run or one job.
std::vector<std::string> SummariseInParallel(const std::vector<std::string> &locations, const std::string &reference,
                                             const TSummaryOptions &options, int jobs);

} // namespace TrendLib

#endif
