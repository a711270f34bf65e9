// The comparison records of a publishing folder: one file per comparison
// page in `compare.data/`, written whole and renamed, read back only through
// the folder itself (never through a link).
#ifndef DRAWLIST_COMPARISONSTORE_H
#define DRAWLIST_COMPARISONSTORE_H

#include "ComparisonRecord.h"

#include "TString.h"

#include <vector>

namespace DrawListLib {

/// The summary's file name, and the folder beside it that holds one record
/// per comparison page (no page's folder: its name ends in ".data", not ".files").
constexpr const char *kSummaryPage = "compare.html";
constexpr const char *kRecordFolder = "compare.data";

/// Writes the record of `page` into `folder` (ending in "/"); with no pads,
/// removes the record it had. False, after ROOT's Error, when it cannot.
bool StoreComparisonRecord(const TString &folder, const TPageComparisons &page);

/// True when `folder` holds a record for the page `page`.
bool HasComparisonRecord(const TString &folder, const TString &page);

/// The records of `folder` whose page is still there, in file-name order.
std::vector<TPageComparisons> ReadComparisonRecords(const TString &folder);

/// The records' folder of `folder`, opened without following a link: -1 when
/// it is absent (errno ENOENT), and -1 after ROOT's Error naming it when it is
/// a link or no folder.
int OpenRecordFolder(const TString &folder);

} // namespace DrawListLib

#endif
