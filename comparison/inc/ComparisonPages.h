// The report's pages: per folder of histograms (and file, for folder runs) a
// canvas of one pad per histogram path, overlaying the reference's and the
// candidates' histograms, published as a page with the pads' captions (one
// row per run with its verdict) and ratio views; then compare.html, every
// row worst first, and index.html.
#ifndef DRAWLIST_COMPARISONPAGES_H
#define DRAWLIST_COMPARISONPAGES_H

#include "CompareRunsProcedure.h"
#include "ComparisonResults.h"
#include "ReportFolder.h"
#include "RunProgress.h"

#include <string>
#include <vector>

namespace CompareRunsLib {

/// Pads a page holds at most: a folder of more histograms is cut into pages
/// linked to each other, so that a page loads at once and the time per
/// histogram does not grow with the folder.
constexpr size_t kPadsPerPage = 100;

/// Writes every page into `folder`, made already, and records in each row
/// its page and pad. `workers` > 0 sets the number of picture workers, who
/// paint the pictures of all pages together. `progress`, when given, hears
/// of each stage. False, after ROOT's Error, when a page, compare.html or the
/// index could not be written, or the folder was replaced meanwhile.
/// compare.html is written before the pages and again after them with their
/// links: a page links to it only when it exists.
bool WriteComparisonPages(TComparisonReport &report, const std::vector<THistogramSet> &sets, int workers,
                          const TReportFolder &folder, TRunProgress *progress = nullptr);

/// The name of part `part` of `parts` of a folder's page: "calib (2 of 5)";
/// the folder's page name itself when it has one part.
std::string PartPageName(const std::string &name, size_t part, size_t parts);

/// The page name of a folder of histograms: "calib", "(top)", "sub/run.root:calib".
std::string PageCanvasName(const std::string &file, const std::string &folder);

} // namespace CompareRunsLib

#endif
