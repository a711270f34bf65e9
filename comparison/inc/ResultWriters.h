// The results of a comparison as texts: the console's lines, JSON, JUnit XML
// and a markdown summary, all made from the same rows.
#ifndef DRAWLIST_RESULTWRITERS_H
#define DRAWLIST_RESULTWRITERS_H

#include "ComparisonResults.h"

#include <string>

namespace CompareRunsLib {

/// One line per failing row, worst first, then the counts line.
std::string ConsoleText(const TComparisonReport &report);

/// Per row and test: metric, threshold, verdict; the counts, the status and
/// the versions of ROOT and of the library.
std::string JsonText(const TComparisonReport &report);

/// One test suite per candidate, one test case per histogram: a failure for
/// a failing row, skipped for a row that does not count.
std::string JunitText(const TComparisonReport &report);

/// A short summary with the failing rows linked to their pads; `linkBase` is
/// put before each page's path (the report folder as seen from the summary).
std::string MarkdownText(const TComparisonReport &report, const std::string &linkBase);

/// The report folder as seen from the folder of `file`: relative when both are.
std::string LinkBase(const std::string &reportFolder, const std::string &file);

} // namespace CompareRunsLib

#endif
