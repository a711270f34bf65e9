// The body of TrendRuns: the runs ordered, their summaries taken from the
// output folder's cache or made (in parallel processes, or on a Dask
// cluster), the table with its bands, the pages and result files, the
// console's lines. Returns the exit status (0, 1, 2 as drawlist-trend says).
#ifndef DRAWLIST_TRENDRUNSPROCEDURE_H
#define DRAWLIST_TRENDRUNSPROCEDURE_H

#include "Rtypes.h"

#include <string>

namespace TrendLib {

Int_t RunTrendRuns(const char *runs, const char *options);

/// One run's summary as JSON, made with the summary options of `options`
/// (--tests, --select, --exclude): what a Dask worker computes.
std::string RunSummaryJson(const char *run, const char *reference, const char *options);

} // namespace TrendLib

#endif
