#include "../inc/RunSummaryPage.h"

#include "../../common/inc/HtmlText.h"

#include "TError.h"
#include "TString.h"
#include "TSystem.h"

#include <fstream>
#include <sstream>

namespace CompareRunsLib {

namespace {

std::string Esc(const std::string &s)
{
   return DrawListLib::HtmlEscape(s.c_str()).Data();
}

/// One of the page's assets (its style sheet, its script), kept beside the
/// sources and copied into the page, which must show without any other file.
std::string Asset(const char *name)
{
   const std::string path = std::string(gSystem->DirName(__FILE__)) + "/../assets/" + name;
   std::ifstream in(path);
   std::stringstream ss;
   ss << in.rdbuf();
   if (!in)
      Warning("CompareRuns", "cannot read %s: compare.html is written without it", path.c_str());
   return ss.str();
}

std::string TestCell(const TTestResult &t)
{
   std::string text;
   if (t.verdict == EVerdict::kUntestable)
      text = "not testable: " + t.detail;
   else
      text = TString::Format("%.4g %s %.4g", t.metric, t.verdict == EVerdict::kFail ? (FailsBelow(t.test) ? "&lt;" : "&gt;")
                                                                                     : (FailsBelow(t.test) ? "&ge;" : "&le;"),
                             t.threshold)
                .Data();
   std::string title = t.detail.empty() ? "" : " title=\"" + Esc(t.detail) + "\"";
   const std::string body = t.verdict == EVerdict::kUntestable ? Esc(text) : text;
   return std::string("<td class=\"test ") + VerdictName(t.verdict) + "\" data-test=\"" + TestName(t.test) + "\"" +
          title + ">" + body + "</td>";
}

} // namespace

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
                   Asset("compare-runs.css") + "</style>\n</head>\n<body>\n<h1>Comparison of runs</h1>\n";
   h += "<p class=\"runs\">Reference <code>" + Esc(report.reference) + "</code>, candidate" +
        (report.candidates.size() > 1 ? "s" : "");
   for (size_t i = 0; i < report.candidates.size(); ++i)
      h += std::string(i ? "," : "") + " <code>" + Esc(report.candidates[i]) + "</code>";
   h += "</p>\n";
   h += TString::Format("<p class=\"totals\"><span id=\"totals\" data-status=\"%d\" data-histograms=\"%d\" "
                        "data-passed=\"%d\" data-failed=\"%d\" data-untestable=\"%d\" data-missing=\"%d\" "
                        "data-failing=\"%d\"><span class=\"%s\">%s</span>: %d histograms, %d passed, %d failed, "
                        "%d untestable, %d missing</span>. <a href=\"index.html\">All pages</a></p>\n",
                        report.Status(), c.rows, c.passed, c.failed, c.untestable, c.missing, c.failing,
                        failed ? "result-fail" : "result-pass", failed ? "FAILED" : "PASSED", c.rows, c.passed,
                        c.failed, c.untestable, c.missing)
           .Data();
   h += "<input type=\"checkbox\" id=\"only-failing\"><label for=\"only-failing\"> only the failing "
        "histograms</label>\n";
   // The filter and the sorting are the script's: without it the table is whole, worst first.
   h += "<p class=\"controls\" hidden><input type=\"search\" id=\"filter\" placeholder=\"histogram name: text or "
        "regular expression\" aria-label=\"filter by name\"> <select id=\"verdict\" aria-label=\"verdict\">"
        "<option value=\"\">every verdict</option>";
   for (ERowStatus st : {ERowStatus::kFail, ERowStatus::kPass, ERowStatus::kUntestable, ERowStatus::kOtherBinning,
                         ERowStatus::kMissingInReference, ERowStatus::kMissingInCandidate})
      h += std::string("<option>") + StatusName(st) + "</option>";
   h += "</select> <span id=\"shown\"></span></p>\n";
   h += "<table id=\"runs\">\n<thead><tr><th>picture</th><th data-sort=\"text\">histogram</th>"
        "<th data-sort=\"text\">candidate</th><th data-sort=\"text\">verdict</th>";
   for (ETest t : report.tests)
      h += std::string("<th data-sort=\"number\">") + TestName(t) + "</th>";
   h += "</tr></thead>\n<tbody>\n";
   for (const THistogramRow *r : SummaryOrder(report)) {
      const std::string cls = r->failing ? "failing" : r->status == ERowStatus::kUntestable ? "untestable" : "";
      h += "<tr class=\"row " + cls + "\" data-path=\"" + Esc(r->path) + "\" data-verdict=\"" +
           StatusName(r->status) + "\" data-failing=\"" + (r->failing ? "1" : "0") + "\">";
      std::string name = Esc(r->path);
      if (!r->page.empty()) {
         std::string href = DrawListLib::UrlEscapeSegment(r->page.c_str()).Data();
         if (r->pad > 0)
            href += "#pad" + std::to_string(r->pad);
         name = "<a href=\"" + Esc(href) + "\">" + name + "</a>";
      }
      const std::string picture =
         r->picture.empty() ? ""
                            : "<img loading=\"lazy\" src=\"" + Esc(DrawListLib::UrlEscapePath(r->picture.c_str()).Data()) +
                                 "\" width=\"150\" height=\"100\" alt=\"\">";
      h += "<td class=\"picture\">" + picture + "</td><td class=\"hist\">" + name + "</td><td class=\"candidate\">" +
           Esc(report.RunLabel(r->candidate + 1)) +
           "</td><td class=\"verdict\">" + Esc(r->status == ERowStatus::kPass || r->status == ERowStatus::kFail
                                                   ? StatusName(r->status)
                                                   : r->Why()) +
           "</td>";
      for (ETest t : report.tests) {
         const TTestResult *found = nullptr;
         for (const TTestResult &x : r->tests)
            if (x.test == t)
               found = &x;
         h += found ? TestCell(*found) : "<td class=\"test none\"></td>";
      }
      h += "</tr>\n";
   }
   h += "</tbody>\n</table>\n<script>\n" + Asset("compare-runs.js") + "</script>\n</body>\n</html>\n";
   return h;
}

} // namespace CompareRunsLib
