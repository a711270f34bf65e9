// What a comparison of runs found: one row per histogram path and candidate,
// with the verdicts of its tests. The console, JSON, JUnit, markdown and the
// pages are all written from these rows, and the counts are counted from
// them: a summary cannot pass while a row fails.
#ifndef DRAWLIST_COMPARISONRESULTS_H
#define DRAWLIST_COMPARISONRESULTS_H

#include "HistogramTests.h"

#include <string>
#include <vector>

namespace CompareRunsLib {

enum class ERowStatus { kPass, kFail, kUntestable, kOtherBinning, kMissingInReference, kMissingInCandidate };

/// "pass", "fail", "untestable", "other binning", "missing in reference", "missing in candidate".
const char *StatusName(ERowStatus s);

struct THistogramRow {
   std::string path;    ///< the identity: path in the file, after "file:" for folder runs
   std::string file;    ///< the file relative to its folder run; empty for file runs
   std::string inFile;  ///< the path inside the file ("calib/hPed")
   std::string title;   ///< the histogram's title
   std::string className;
   int candidate = 0;   ///< index into TComparisonReport::candidates
   ERowStatus status = ERowStatus::kPass;
   std::string reason;  ///< why, for the statuses other than pass, and for a failed row without tests
                        ///< ("not a histogram: TTree", a file that cannot be read)
   std::vector<TTestResult> tests;
   bool failing = false; ///< whether the row fails the run (options applied)
   std::string page;     ///< the page that shows it, relative to the report folder; empty: none
   std::string picture;  ///< its pad's picture, relative to the report folder; empty: none
   int pad = 0;

   /// Larger is worse; failing rows sort by it, worst first.
   double Badness() const;
   /// "ks 1.2e-05 < 0.01, norm 0.1 > 0.05": the failing tests, or the reason.
   std::string Why() const;
};

struct TReportCounts {
   int rows = 0, passed = 0, failed = 0, untestable = 0, missing = 0, failing = 0;
};

struct TComparisonReport {
   std::string reference;
   std::vector<std::string> candidates;
   std::vector<ETest> tests;
   bool strict = false, allowMissing = false;
   std::vector<THistogramRow> rows;
   std::string folder; ///< the report's folder, empty when no pages were written
   /// The runs' labels, reference first (FileLabels of the runs as given):
   /// the report folder's name, the legends and the tables use them.
   std::vector<std::string> labels;
   /// Files of folder runs that could not be read: each is a failed row, and
   /// the run ends with status 2 once every report is written.
   int unreadableFiles = 0;

   /// Run `i`'s label (0: the reference); the run as given where none was set.
   std::string RunLabel(int i) const;

   TReportCounts Counts() const;
   /// 0 when no row fails, 1 otherwise.
   int Status() const;
   /// The failing rows, worst first (ties in row order).
   std::vector<const THistogramRow *> FailingWorstFirst() const;
};

/// Decides a row's status and whether it fails from its tests and the options.
void SettleRow(THistogramRow &row, bool strict, bool allowMissing);

/// The versions written into the results.
const char *LibraryVersion();

} // namespace CompareRunsLib

#endif
