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

/// How the markdown summary reaches the report: `base` put before each
/// page's path when `linked`; otherwise `where` and `whereNote` say where
/// the report is ("report/compare.html", "in the folder the comparison ran in").
struct TReportLinks {
   bool linked = false;
   std::string base, where, whereNote;
};

/// A short summary with the failing rows linked to their pads, or, when the
/// report cannot be linked to, one line saying where it is.
std::string MarkdownText(const TComparisonReport &report, const TReportLinks &links);

/// The report folder as seen from the folder of the summary `file`: linked
/// by a relative path when it lies in that folder or below it (a link that
/// climbs out would name this machine's folders), else said in words.
TReportLinks ReportLinks(const std::string &reportFolder, const std::string &file);

} // namespace CompareRunsLib

#endif
