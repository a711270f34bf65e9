// The failing histograms as GitHub Actions annotations: one "::error" line
// each, read by the runner from the job's log. Whatever a histogram's name
// or reason holds (a line end, "::error::", a '%'), it stays inside its own
// line's message: the runner's escapes (%25, %0D, %0A) are applied to it.
#ifndef DRAWLIST_CIANNOTATIONS_H
#define DRAWLIST_CIANNOTATIONS_H

#include "ComparisonResults.h"

#include <string>

namespace CompareRunsLib {

/// A text as the message of a workflow command: '%', CR and LF escaped.
std::string AnnotationMessage(const std::string &text);

/// One "::error title=drawlist-compare::<path>: <why>" line per failing row,
/// worst first (the candidate named when there are several).
std::string AnnotationLines(const TComparisonReport &report);

/// Whether annotations are asked for: the option, or GITHUB_ACTIONS=true.
bool AnnotationsWanted(bool option);

} // namespace CompareRunsLib

#endif
