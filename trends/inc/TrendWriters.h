// The trend's results as texts, all from the one table: the console's lines
// (failing histogram-quantity-run triples worst first, then the counts),
// JSON, CSV of every point, JUnit and Markdown.
#ifndef DRAWLIST_TRENDWRITERS_H
#define DRAWLIST_TRENDWRITERS_H

#include "TrendTable.h"

#include <string>

namespace TrendLib {

std::string TrendConsoleText(const TTrendTable &t);
std::string TrendJsonText(const TTrendTable &t);
/// One line per run, histogram and quantity; an unreadable run is one line with its reason.
std::string TrendCsvText(const TTrendTable &t);
/// One test suite per histogram, one test case per quantity.
std::string TrendJunitText(const TTrendTable &t);
std::string TrendMarkdownText(const TTrendTable &t);

/// "12.5", "nan": numbers as every writer shows them.
std::string Num(double v);

} // namespace TrendLib

#endif
