// The summaries of runs made on a Dask cluster: the client script
// (trends/python/dask_summaries.py, in the project's Python) sends one task
// per run to the scheduler and writes back the summaries it gathers.
#ifndef DRAWLIST_DASKSUMMARIES_H
#define DRAWLIST_DASKSUMMARIES_H

#include <string>
#include <vector>

namespace TrendLib {

/// The JSON summary of each location, in their order; false, after ROOT's
/// Error, when the cluster cannot be used. `workFolder` holds the job's files.
bool SummariseOnDask(const std::string &scheduler, const std::vector<std::string> &locations,
                     const std::string &reference, const std::vector<std::string> &summaryWords,
                     const std::string &workFolder, std::vector<std::string> &summaries);

} // namespace TrendLib

#endif
