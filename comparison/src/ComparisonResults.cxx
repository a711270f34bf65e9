/*
 * Settles each histogram row from its test results and sums the rows up for a report. SettleRow
 * sets a row's status and failing flag; Counts, Status and FailingWorstFirst read them and so
 * belong after it. The status says what was found, while failing says whether it counts against
 * the comparison, which also depends on the strict and allowMissing choices.
 */
#include "../inc/ComparisonResults.h"

#include "TString.h"

#include <algorithm>
#include <limits>

namespace CompareRunsLib {

const char *StatusName(ERowStatus s)
{
   switch (s) {
   case ERowStatus::kPass: return "pass";
   case ERowStatus::kFail: return "fail";
   case ERowStatus::kUntestable: return "untestable";
   case ERowStatus::kOtherBinning: return "other binning";
   case ERowStatus::kMissingInReference: return "missing in reference";
   case ERowStatus::kMissingInCandidate: return "missing in candidate";
   }
   return "";
}

const char *LibraryVersion()
{
   return "1.1.0";
}

// The sorting key of FailingWorstFirst. Rows that could not be compared are infinite and so come
// before failed tests, whose own badness is kept finite. Otherwise the worst test decides: ks
// 0.001 against 0.01 gives 10, norm 0.2 against 0.05 gives 4, so the row gets 10.
double THistogramRow::Badness() const
{
   const double inf = std::numeric_limits<double>::infinity();
   switch (status) {
   case ERowStatus::kMissingInReference:
   case ERowStatus::kMissingInCandidate:
   case ERowStatus::kOtherBinning: return inf;
   case ERowStatus::kUntestable: return 1;
   default: break;
   }
   if (status == ERowStatus::kFail && tests.empty())
      return inf;
   double worst = 0;
   for (const TTestResult &t : tests)
      worst = std::max(worst, t.Badness());
   return worst;
}

// A row that failed by its tests lists only the failed ones, as in "ks 0.001 < 0.01, norm 0.2 >
// 0.05"; the sign follows the side on which the test fails. Other rows give their status, with the
// reason after it if there is one.
std::string THistogramRow::Why() const
{
   if (status != ERowStatus::kFail || (tests.empty() && !reason.empty()))
      return reason.empty() ? StatusName(status) : std::string(StatusName(status)) + ": " + reason;
   std::string why;
   for (const TTestResult &t : tests) {
      if (t.verdict != EVerdict::kFail)
         continue;
      if (!why.empty())
         why += ", ";
      why += TString::Format("%s %.4g %s %.4g", TestName(t.test), t.metric, FailsBelow(t.test) ? "<" : ">",
                             t.threshold)
                .Data();
      if (!t.detail.empty() && t.test != ETest::kNorm)
         why += " (" + t.detail + ")";
   }
   return why;
}

// Missing rows and other binnings keep their status, and only the missing ones can be excused. For
// tested rows a failure outweighs an untestable result, and an untestable one outweighs a pass: ks
// untestable with norm passed makes the row untestable, failing only when strict.
void SettleRow(THistogramRow &row, bool strict, bool allowMissing)
{
   switch (row.status) {
   case ERowStatus::kMissingInReference:
   case ERowStatus::kMissingInCandidate: row.failing = !allowMissing; return;
   case ERowStatus::kOtherBinning: row.failing = true; return;
   default: break;
   }
   // A row failed before any test (not a histogram, a file that cannot be read).
   if (row.status == ERowStatus::kFail && row.tests.empty()) {
      row.failing = true;
      return;
   }
   bool fail = false, untestable = false;
   std::string reasons;
   for (const TTestResult &t : row.tests) {
      fail = fail || t.verdict == EVerdict::kFail;
      if (t.verdict == EVerdict::kUntestable) {
         untestable = true;
         const std::string r = std::string(TestName(t.test)) + ": " + t.detail;
         reasons += (reasons.empty() ? "" : "; ") + r;
      }
   }
   if (fail) {
      row.status = ERowStatus::kFail;
   } else if (untestable) {
      row.status = ERowStatus::kUntestable;
      row.reason = reasons;
   } else {
      row.status = ERowStatus::kPass;
   }
   row.failing = fail || (untestable && strict);
}

// Run 0 is the reference and run i is candidate i - 1. An entry in labels goes first, and an index
// past the last candidate gives an empty string.
std::string TComparisonReport::RunLabel(int i) const
{
   if (i >= 0 && i < int(labels.size()))
      return labels[i];
   if (i == 0)
      return reference;
   return i - 1 < int(candidates.size()) ? candidates[i - 1] : "";
}

// Each row falls into one of passed, failed, untestable or missing, while failing is counted
// beside them: an allowed missing row adds to missing but not to failing.
TReportCounts TComparisonReport::Counts() const
{
   TReportCounts c;
   for (const THistogramRow &r : rows) {
      ++c.rows;
      c.failing += r.failing;
      switch (r.status) {
      case ERowStatus::kPass: ++c.passed; break;
      case ERowStatus::kFail:
      case ERowStatus::kOtherBinning: ++c.failed; break;
      case ERowStatus::kUntestable: ++c.untestable; break;
      case ERowStatus::kMissingInReference:
      case ERowStatus::kMissingInCandidate: ++c.missing; break;
      }
   }
   return c;
}

int TComparisonReport::Status() const
{
   return Counts().failing > 0 ? 1 : 0;
}

// The pointers lead into rows, so they hold only while that vector is left unchanged. Rows of
// equal badness, such as several infinite ones, keep their report order.
std::vector<const THistogramRow *> TComparisonReport::FailingWorstFirst() const
{
   std::vector<const THistogramRow *> out;
   for (const THistogramRow &r : rows)
      if (r.failing)
         out.push_back(&r);
   std::stable_sort(out.begin(), out.end(),
                    [](const THistogramRow *a, const THistogramRow *b) { return a->Badness() > b->Badness(); });
   return out;
}

} // namespace CompareRunsLib
