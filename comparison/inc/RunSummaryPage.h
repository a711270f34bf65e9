// compare.html of a comparison of runs: the counts and one row per histogram
// and candidate, failing rows first and worst first, each linked to its pad,
// with every test's metric, threshold and verdict. Made from the same rows
// as the console's lines and the result files.
#ifndef DRAWLIST_RUNSUMMARYPAGE_H
#define DRAWLIST_RUNSUMMARYPAGE_H

#include "ComparisonResults.h"

#include <string>

namespace CompareRunsLib {

std::string MakeRunSummaryPage(const TComparisonReport &report);

/// The rows in the order compare.html lists them: failing worst first, then
/// the others in row order.
std::vector<const THistogramRow *> SummaryOrder(const TComparisonReport &report);

} // namespace CompareRunsLib

#endif
