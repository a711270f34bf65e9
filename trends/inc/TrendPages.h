// The trend's pages: per folder of histograms a canvas of one pad per
// histogram and quantity (value against run number with error bars, the band
// shaded, failing runs in red), published through the page engine, so that
// JSROOT draws each pad live; a comparison against the reference for the
// worst failing runs, linked from trends.html and opened by a click on the
// run's point in a live pad, the summary of every
// histogram and quantity worst first with its pad's picture and a filter;
// and index.html.
#ifndef DRAWLIST_TRENDPAGES_H
#define DRAWLIST_TRENDPAGES_H

#include "TrendTable.h"

#include <string>

namespace TrendLib {

/// False, after ROOT's Error, when the folder cannot be written.
bool WriteTrendPages(const TTrendTable &table, const std::string &folder, int jobs);

/// The comparisons made for failing runs, at most this many.
constexpr int kLinkedComparisons = 20;

} // namespace TrendLib

#endif
