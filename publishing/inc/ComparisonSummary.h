// The folder-wide summary of every published comparison: each comparison
// page keeps its pads' results in a record of its own, and compare.html,
// rebuilt from all of them, lists every compared histogram, worst first.
#ifndef DRAWLIST_COMPARISONSUMMARY_H
#define DRAWLIST_COMPARISONSUMMARY_H

#include "../../plotting/inc/PadComparison.h"

#include "TString.h"

#include <string>
#include <vector>

namespace DrawListLib {

/// The comparison pads of one published page.
struct TPageComparisons {
   TString page;   ///< the page's file name in the folder
   TString canvas; ///< the canvas's name
   std::vector<TPadComparison> pads;

   Int_t FlaggedPads() const;
};

/// The summary's file name, and the folder beside it that holds one record
/// per comparison page (no page's folder: its name ends in ".data", not ".files").
constexpr const char *kSummaryPage = "compare.html";
constexpr const char *kRecordFolder = "compare.data";

/// A record as text, and back; false when `text` is not a whole record.
std::string FormatComparisonRecord(const TPageComparisons &page);
bool ParseComparisonRecord(const std::string &text, TPageComparisons &page);

/// Writes the record of `page` into `folder` (ending in "/"); with no pads,
/// removes the record it had. False, after ROOT's Error, when it cannot.
bool StoreComparisonRecord(const TString &folder, const TPageComparisons &page);

/// True when `folder` holds a record for the page `page`.
bool HasComparisonRecord(const TString &folder, const TString &page);

/// The records of `folder` whose page is still there, in file-name order.
std::vector<TPageComparisons> ReadComparisonRecords(const TString &folder);

/// compare.html for these pages: every pad, worst first.
std::string MakeSummaryPage(const std::vector<TPageComparisons> &pages);

/// Rebuilds "<folder>/compare.html" whole from the folder's records, under
/// the folder's lock; false, after ROOT's Error, when it cannot.
bool UpdateComparisonSummary(const TString &folder);

} // namespace DrawListLib

#endif
