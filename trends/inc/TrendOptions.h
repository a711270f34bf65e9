// The options of a trend, from drawlist-trend's words after its runs or the
// `options` text of TrendRuns (the comparison command's word rules).
#ifndef DRAWLIST_TRENDOPTIONS_H
#define DRAWLIST_TRENDOPTIONS_H

#include "RunSummary.h"
#include "TrendBands.h"
#include "TrendInputs.h"

#include <string>
#include <vector>

namespace TrendLib {

struct TTrendOptions {
   TSummaryOptions summary;
   std::vector<std::string> summaryWords; ///< the words that set `summary`, handed to Dask workers
   TBandRules rules;
   double k = 5;
   std::string runsFile, runNumberRegex = kDefaultRunNumberRegex, reference, scheduler;
   std::string out = "drawlist-trend", json, csv, junit, markdown;
   bool pages = true;
   int jobs = 0; ///< processes; 0: one per core
};

/// Fills `options`; false with `error` said for an unknown or malformed option.
bool ParseTrendOptions(const std::vector<std::string> &words, TTrendOptions &options, std::string &error);

/// What drawlist-trend --help prints.
const char *TrendUsage();

} // namespace TrendLib

#endif
