// trends.html: the counts, the runs that cannot be read, then one row per
// histogram and quantity, those with failing runs first and worst first, each
// with its pad's picture linked to its pad, its failing runs linked to their
// comparison against the reference, and a filter by name.
#ifndef DRAWLIST_TRENDSUMMARYPAGE_H
#define DRAWLIST_TRENDSUMMARYPAGE_H

#include "TrendTable.h"

#include <map>
#include <string>
#include <vector>

namespace TrendLib {

struct TSummaryEntry {
   const TSeries *series = nullptr;
   std::string link, picture; ///< relative to the folder; empty: none
};

/// `comparisons`: per run index, the link of its comparison page.
/// The text of trends/assets/`name`; empty, after ROOT's Warning, when it cannot be read.
std::string TrendAsset(const char *name);

std::string MakeTrendSummaryPage(const TTrendTable &table, std::vector<TSummaryEntry> entries,
                                 const std::map<int, std::string> &comparisons);

} // namespace TrendLib

#endif
