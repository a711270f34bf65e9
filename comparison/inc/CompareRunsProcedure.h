// The body of CompareRuns: reads the runs, pairs their histograms by path,
// tests each pair, writes the report's pages and result files, prints the
// failing histograms and the counts. Returns the exit status: 0 when every
// tested histogram passes, 1 when one fails, 2 on an error (said with ROOT's
// Error): an unreadable or damaged file, no histogram in common, a bad option.
#ifndef DRAWLIST_COMPARERUNSPROCEDURE_H
#define DRAWLIST_COMPARERUNSPROCEDURE_H

#include "ComparisonResults.h"

#include "Rtypes.h"

#include <string>
#include <vector>

class TH1;

namespace CompareRunsLib {

/// The histograms of one path, for the pages: the reference's and each
/// candidate's (null where missing), and the rows that judge them.
struct THistogramSet {
   std::string file, inFile;
   TH1 *reference = nullptr;
   std::vector<TH1 *> candidates;
   std::vector<int> rows; ///< per candidate, index into the report's rows; -1: none
};

Int_t RunCompareRuns(const char *reference, const char *candidates, const char *options);

} // namespace CompareRunsLib

#endif
