// The options of a comparison, read from the command's words: the command
// line of drawlist-compare after its runs, or the `options` text of
// CompareRuns (one option a line, or separated by blanks with '...' and
// "..." quoting).
#ifndef DRAWLIST_COMPAREOPTIONS_H
#define DRAWLIST_COMPAREOPTIONS_H

#include "HistogramTests.h"
#include "Thresholds.h"

#include "../../plotting/inc/HistSelection.h"

#include <memory>
#include <string>
#include <vector>

namespace CompareRunsLib {

struct TCompareOptions {
   std::vector<ETest> tests{ETest::kKs, ETest::kChi2, ETest::kNorm};
   TThresholds thresholds;
   std::vector<std::shared_ptr<DrawListLib::TPatternRegexp>> select, exclude;
   bool allowMissing = false;
   bool strict = false;
   bool pages = true;
   bool quiet = false;       ///< no progress lines
   bool annotations = false; ///< CI annotations of the failing histograms (also when GITHUB_ACTIONS=true)
   int workers = 0; ///< worker processes; 0: one per core the process may use
   int timeout = 0; ///< longest wait for a remote file's server, seconds; 0: the default
   std::string out, json, junit, markdown;

   /// Whether the histogram of this path is compared.
   bool Selected(const std::string &path) const;
};

/// The words of an options text: its lines when it has several, else its
/// blank-separated words, quotes taken off.
std::vector<std::string> SplitOptionWords(const std::string &text);

/// Fills `options`; false with `error` said for an unknown or malformed option.
bool ParseCompareOptions(const std::vector<std::string> &words, TCompareOptions &options, std::string &error);

/// The candidates of CompareRuns's `candidates` text: one per line, or
/// separated by ';' when it is one line.
std::vector<std::string> SplitCandidates(const std::string &text);

/// What drawlist-compare --help prints.
const char *CompareUsage();

} // namespace CompareRunsLib

#endif
