// The folder-wide summary of every published comparison: compare.html,
// rebuilt from the records of every comparison page (ComparisonStore.h),
// lists every compared histogram, worst first.
#ifndef DRAWLIST_COMPARISONSUMMARY_H
#define DRAWLIST_COMPARISONSUMMARY_H

#include "ComparisonStore.h"

#include "TString.h"

#include <string>
#include <vector>

namespace DrawListLib {

/// compare.html for these pages: every pad, worst first.
std::string MakeSummaryPage(const std::vector<TPageComparisons> &pages);

/// Rebuilds "<folder>/compare.html" whole from the folder's records, under
/// the folder's lock; false, after ROOT's Error, when it cannot.
bool UpdateComparisonSummary(const TString &folder);

} // namespace DrawListLib

#endif
