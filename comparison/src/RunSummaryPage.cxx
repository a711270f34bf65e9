/*
 * Builds the HTML page that sums up a comparison: a heading with the runs, a line of totals and
 * the table shared with compare.html. The report's rows are translated into a TSummaryTable, in
 * the order SummaryOrder gives, and SummaryTableHtml turns that into markup. Text for the heading
 * is escaped here, while the table's cells are handed over as plain text.
 */
#include "../inc/RunSummaryPage.h"

#include "../../common/inc/HtmlText.h"
#include "../../publishing/inc/PageAssets.h"
#include "../inc/SummaryTable.h"

#include "TError.h"
#include "TString.h"
#include "TSystem.h"

#include <map>

namespace CompareRunsLib {

namespace {

std::string Esc(const std::string &s)
{
   return DrawListLib::HtmlEscape(s.c_str()).Data();
}

/// A test's cell: metric, the side of the threshold it is on, the threshold.
DrawListLib::TSummaryCell TestCell(const TTestResult &t)
{
   if (t.verdict == EVerdict::kUntestable)
      return {"not testable: " + t.detail, VerdictName(t.verdict), t.detail};
   const bool fail = t.verdict == EVerdict::kFail;
   // The sign states the relation that held, and a metric equal to the threshold passes: a test
   // that fails below 0.01 shows "0.003 < 0.01" when it fails, and the greater-or-equal sign when
   // it passes.
   const char *side = fail ? (FailsBelow(t.test) ? "<" : ">") : (FailsBelow(t.test) ? "\u2265" : "\u2264");
   return {TString::Format("%.4g %s %.4g", t.metric, side, t.threshold).Data(), VerdictName(t.verdict), t.detail};
}

} // namespace

// Puts the failing rows first and the others after them in report order. The pointers lead into
// the report, so they hold only while it lives and its rows are not changed.
std::vector<const THistogramRow *> SummaryOrder(const TComparisonReport &report)
{
   std::vector<const THistogramRow *> rows = report.FailingWorstFirst();
   for (const THistogramRow &r : report.rows)
      if (!r.failing)
         rows.push_back(&r);
   return rows;
}

std::string MakeRunSummaryPage(const TComparisonReport &report)
{
   const TReportCounts c = report.Counts();
   const bool failed = report.Status() != 0;
   std::string h = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                   "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                   "<title>Comparison of runs</title>\n<style>\n" +
                   DrawListLib::PageAsset("compare.css") + "</style>\n</head>\n<body>\n<h1>Comparison of runs</h1>\n";
   h += "<p class=\"runs\">Reference <code>" + Esc(report.reference) + "</code>, candidate" +
        (report.candidates.size() > 1 ? "s" : "");
   for (size_t i = 0; i < report.candidates.size(); ++i)
      h += std::string(i ? "," : "") + " <code>" + Esc(report.candidates[i]) + "</code>";
   h += "</p>\n";
   // The data attributes repeat the totals as bare numbers, so a program can read them without
   // parsing the sentence.
   h += TString::Format("<p class=\"totals\"><span id=\"totals\" data-status=\"%d\" data-histograms=\"%d\" "
                        "data-passed=\"%d\" data-failed=\"%d\" data-untestable=\"%d\" data-missing=\"%d\" "
                        "data-failing=\"%d\"><span class=\"%s\">%s</span>: %d histograms, %d passed, %d failed, "
                        "%d untestable, %d missing</span>. <a href=\"index.html\">All pages</a></p>\n",
                        report.Status(), c.rows, c.passed, c.failed, c.untestable, c.missing, c.failing,
                        failed ? "result-fail" : "result-pass", failed ? "FAILED" : "PASSED", c.rows, c.passed,
                        c.failed, c.untestable, c.missing)
           .Data();
   // The shared table of compare.html: a row per histogram and candidate,
   // its page, the candidate's line with each test's value.
   DrawListLib::TSummaryTable t;
   t.onlyFlagged = "only the failing histograms";
   t.entries = false;
   for (ETest test : report.tests) {
      t.tests.push_back(TestName(test));
      t.testClasses.push_back(std::string("test ") + TestName(test));
   }
   // Maps a page name to its place in t.pages, so that rows drawn on the same page share one
   // entry.
   std::map<std::string, size_t> pageIndex;
   for (const THistogramRow *r : SummaryOrder(report)) {
      DrawListLib::TSummaryRow row;
      // The size is the index a new page would get; for a known page emplace changes nothing and
      // returns the earlier index. Pages a, b, a give 0, 1, 0. The label is the folder part of the
      // first row's path, so "dir/h" gives "dir".
      auto at = pageIndex.emplace(r->page, t.pages.size());
      if (at.second)
         t.pages.emplace_back(r->page, r->path.rfind('/') == std::string::npos ? "(top)"
                                                                                : r->path.substr(0, r->path.rfind('/')));
      row.page = at.first->second;
      row.pad = r->pad;
      row.name = r->path;
      row.picture = r->picture;
      row.flagged = r->failing;
      row.verdict = StatusName(r->status);
      DrawListLib::TSummaryLine line;
      line.label = report.RunLabel(r->candidate + 1);
      // Goes through the report's tests and not the row's own, so each line has one value per
      // column, in column order, even when a test has no result for this row.
      for (ETest test : report.tests) {
         const bool first = line.values.empty();
         const TTestResult *found = nullptr;
         for (const TTestResult &x : r->tests)
            if (x.test == test)
               found = &x;
         // Without a result the first cell carries the reason, unless it would just repeat the
         // verdict; the later cells stay empty, so the reason is not shown twice.
         line.values.push_back(found ? TestCell(*found)
                                     : DrawListLib::TSummaryCell{first && r->Why() != row.verdict ? r->Why() : "", "none", ""});
      }
      row.lines.push_back(std::move(line));
      t.rows.push_back(std::move(row));
   }
   h += DrawListLib::SummaryTableHtml(t);
   h += "</body>\n</html>\n";
   return h;
}

} // namespace CompareRunsLib
