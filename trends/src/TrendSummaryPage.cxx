/*
 * Builds the text of trends.html: a line of totals, a list of unreadable runs and a table with one
 * row per series, worst first. WriteTrendPages supplies the links and pictures it collected while
 * publishing, and MakeTrendSummaryPage only assembles them, writing no file itself. The style and
 * script are read through TrendAsset and placed inline, so the page does not load them separately.
 */
#include "../inc/TrendSummaryPage.h"
#include "../inc/TrendWriters.h"

#include "../../common/inc/HtmlText.h"

#include "TError.h"
#include "TString.h"
#include "TSystem.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace TrendLib {

namespace {

// Used for the paths, labels, links and error texts put into the page, both as text and inside
// quoted attributes.
std::string Esc(const std::string &s)
{
   return DrawListLib::HtmlEscape(s.c_str()).Data();
}

} // namespace

std::string TrendAsset(const char *name)
{
   // The folder comes from the source path fixed at compile time:
   // "x/trends/src/TrendSummaryPage.cxx" leads to "x/trends/assets/". The source tree must
   // therefore still be there when the program runs.
   const std::string path = std::string(gSystem->DirName(gSystem->DirName(__FILE__))) + "/assets/" + name;
   std::ifstream in(path);
   std::stringstream ss;
   ss << in.rdbuf();
   // Tested after the copy, which reads through the buffer and leaves the stream's state alone, so
   // this reports a file that did not open. The result is then an empty string and the page is
   // still made.
   if (!in)
      Warning("TrendRuns", "cannot read %s: the pages are written without it", path.c_str());
   return ss.str();
}

// Takes the entries by value because it sorts them; the caller's order is not changed.
std::string MakeTrendSummaryPage(const TTrendTable &t, std::vector<TSummaryEntry> entries,
                                 const std::map<int, std::string> &comparisons)
{
   // The stable sort leaves equally bad series in table order, so the quantities of a histogram
   // that passes throughout stay next to each other.
   std::stable_sort(entries.begin(), entries.end(),
                    [](const TSummaryEntry &a, const TSummaryEntry &b) { return a.series->worst > b.series->worst; });
   const TTrendCounts c = t.Counts();
   std::string h = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                   "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                   "<title>Trends of runs</title>\n<style>\n" +
                   TrendAsset("trend-summary.css") + "</style>\n</head>\n<body>\n<h1>Trends of " +
                   std::to_string(c.runs) + " runs</h1>\n";
   // The counts are passed twice, first for the data attributes and then for the visible text, so
   // the arguments must stay in step with the placeholders. The status decides both the class and
   // the word.
   h += TString::Format("<p class=\"totals\"><span id=\"totals\" data-status=\"%d\" data-failing=\"%d\" "
                        "data-unreadable=\"%d\" data-missing=\"%d\" data-nan=\"%d\"><span class=\"%s\">%s</span>: "
                        "%d histograms, %d quantities, %d points, %d failing, %d missing, %d NaN, %d runs "
                        "unreadable</span>. Reference <code>%s</code>. <a href=\"index.html\">All pages</a></p>\n",
                        t.Status(), c.failing, c.unreadable, c.missing, c.nan, t.Status() ? "result-fail" : "result-pass",
                        t.Status() ? "FAILED" : "PASSED", c.histograms, c.series, c.points, c.failing, c.missing,
                        c.nan, c.unreadable, Esc(t.runs[t.reference].location).c_str())
           .Data();
   if (c.unreadable) {
      h += "<ul class=\"unreadable\">\n";
      for (size_t r = 0; r < t.runs.size(); ++r)
         if (!t.runErrors[r].empty())
            h += "<li>run " + std::to_string(t.runs[r].number) + " <code>" + Esc(t.runs[r].location) + "</code>: " +
                 Esc(t.runErrors[r]) + "</li>\n";
      h += "</ul>\n";
   }
   h += "<p class=\"filter\"><input type=\"search\" id=\"filter\" placeholder=\"filter by histogram or quantity\" "
        "aria-label=\"filter\"> <label><input type=\"checkbox\" id=\"only-failing\"> only the failing</label></p>\n"
        "<table>\n<thead><tr><th>pad</th><th>histogram</th><th>quantity</th><th>band</th><th>failing runs</th></tr>"
        "</thead>\n<tbody>\n";
   for (const TSummaryEntry &e : entries) {
      const TSeries &s = *e.series;
      // data-name joins path and quantity so that both can be searched as one text.
      h += std::string("<tr class=\"row") + (s.failing ? " failing" : "") + "\" data-name=\"" + Esc(s.path + " " + s.quantity) +
           "\" data-failing=\"" + std::to_string(s.failing) + "\"><td class=\"pic\">";
      // Without a picture the cell stays empty; a picture without a link is shown but cannot be
      // clicked.
      if (!e.picture.empty()) {
         const std::string img = "<img loading=\"lazy\" alt=\"\" src=\"" + Esc(e.picture) + "\">";
         h += e.link.empty() ? img : "<a href=\"" + Esc(e.link) + "\">" + img + "</a>";
      }
      h += "</td><td class=\"hist\">" + (e.link.empty() ? Esc(s.path) : "<a href=\"" + Esc(e.link) + "\">" + Esc(s.path) + "</a>") +
           "</td><td>" + Esc(s.quantity) + "</td><td>" +
           (s.band.defined ? Esc("[" + Num(s.band.low) + ", " + Num(s.band.high) + "]") : std::string("no band")) +
           "</td><td class=\"runs\">";
      bool first = true;
      for (size_t r = 0; r < s.point.size(); ++r) {
         if (s.point[r] != EPoint::kFail)
            continue;
         const std::string text = Esc(t.runs[r].label + ": " + Num(s.value[r]));
         // Only runs for which a comparison was written have an entry here, keyed by run index;
         // the other failing runs appear as plain text.
         auto cmp = comparisons.find(int(r));
         h += std::string(first ? "" : ", ") +
              (cmp == comparisons.end() ? text : "<a href=\"" + Esc(cmp->second) + "\">" + text + "</a>");
         first = false;
      }
      h += "</td></tr>\n";
   }
   // The script stands after the table, so the rows already exist when the browser runs it.
   h += "</tbody>\n</table>\n<script>\n" + TrendAsset("trend-summary.js") + "</script>\n</body>\n</html>\n";
   return h;
}

} // namespace TrendLib
