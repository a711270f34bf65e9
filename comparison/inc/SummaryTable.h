// The table of compare.html, shared by DrawFList's folder summary and the
// command's report: one row per compared histogram with its picture, its
// page and pad, its verdict and a line per run with each test's value and
// the entries. Written once as data, from which the page's script builds
// the rows coming into view (filter, verdict, sort), and once as a whole
// table for readers without scripts.
#ifndef DRAWLIST_SUMMARYTABLE_H
#define DRAWLIST_SUMMARYTABLE_H

#include <string>
#include <utility>
#include <vector>

namespace DrawListLib {

/// A value as shown, and its class: "low" (flagged, below 0.01), "fail",
/// "pass", "none" (nothing tested) or empty.
struct TSummaryCell {
   std::string text, cls, title;
};

/// One run of a row: its label, a cell per test column, its entries.
struct TSummaryLine {
   std::string label;
   std::vector<TSummaryCell> values;
   std::string entries;
};

struct TSummaryRow {
   size_t page = 0; ///< index into TSummaryTable::pages
   int pad = 0;     ///< 0: the page itself
   std::string name, picture, verdict; ///< picture: a path relative to the page, unescaped; empty: none
   bool flagged = false;
   std::vector<TSummaryLine> lines;
};

struct TSummaryTable {
   std::vector<std::pair<std::string, std::string>> pages; ///< file name, label
   std::vector<std::string> tests;                         ///< the test columns' headers, as HTML
   std::vector<std::string> testClasses;                   ///< and their cells' classes
   bool entries = true;                                    ///< an entries column
   std::string onlyFlagged;                                ///< the label of the switch to flagged rows
   std::vector<TSummaryRow> rows;                          ///< in the order shown, worst first
};

/// The controls, the table (empty, filled by the script), the noscript
/// table, the rows' data and the script, as one piece of the page's body.
std::string SummaryTableHtml(const TSummaryTable &table);

} // namespace DrawListLib

#endif
