#include "../inc/ComparisonSummary.h"

#include "../inc/FileWriter.h"
#include "../inc/FolderLock.h"
#include "../inc/HtmlText.h"
#include "../inc/PadFinder.h"

#include "TError.h"

#include <algorithm>
#include <sys/stat.h>

namespace DrawListLib {

namespace {

TString Shown(double v)
{
   return TString::Format("%.6g", v);
}

std::string Escape(const char *text)
{
   return DrawListLib::HtmlEscape(text).Data();
}

std::string Link(const TString &page, Int_t pad)
{
   TString href = DrawListLib::UrlEscapeSegment(page);
   if (pad > 0)
      href += TString::Format("#pad%d", pad);
   return DrawListLib::HtmlEscape(href).Data();
}

std::string ProbabilityCell(const char *cls, const TFileComparison &f, double p, bool low)
{
   if (f.state != TFileComparison::kTested)
      return std::string("<td class=\"") + cls + " none\">" + StateWord(f.state) + "</td>";
   std::string cell = std::string("<td class=\"") + cls + (low ? " low" : "") + "\">" + Shown(p).Data();
   if (low)
      cell += " <span class=\"flag\">below 0.01</span>";
   return cell + "</td>";
}

// The flagged switch is a checkbox and CSS: it works with scripts off. The
// script adds the filter; the table is complete and sorted without it.
const char *kSummaryStyle = R"(
:root { color-scheme: light; }
body { margin: 0; padding: 1rem; font: 15px/1.4 sans-serif; background: #eef0f3; color: #1d232b; }
h1 { font-size: 1.25rem; margin: 0 0 .5rem; font-weight: 600; }
p.totals { margin: 0 0 .75rem; }
p.totals a { color: #1f6fd1; }
.controls { display: flex; flex-wrap: wrap; gap: .5rem 1.5rem; align-items: center; margin: 0 0 .75rem; }
.controls input[type=search] { font: inherit; padding: .2rem .4rem; min-width: 18rem; }
.controls .shown { color: #4a5563; font-size: .9rem; }
table { border-collapse: collapse; background: #fff; box-shadow: 0 1px 4px rgba(0,0,0,.25); font-size: .9rem; }
th, td { text-align: left; padding: .15rem .6rem; vertical-align: top; white-space: nowrap; }
td.hist, td.page { white-space: normal; overflow-wrap: anywhere; min-width: 10rem; }
thead th { position: sticky; top: 0; background: #fff; border-bottom: 2px solid #c9ced6; color: #4a5563; }
tbody.hist { border-top: 1px solid #d5d9df; }
tbody.hist.flagged td.hist a { color: #b3261e; }
td.hist a, td.page a { color: #1f6fd1; font-weight: 600; text-decoration: none; }
td.hist a:hover, td.page a:hover, td.hist a:focus-visible { text-decoration: underline; }
td.low { color: #b3261e; font-weight: 600; }
td.none { color: #6b7480; }
.flag { font-size: .7rem; text-transform: uppercase; }
#only-flagged:checked ~ table tbody.hist:not(.flagged) { display: none; }
tbody.hist[hidden] { display: none; }
)";

const char *kSummaryScript = R"(
(function () {
  'use strict';
  var box = document.getElementById('filter');
  var only = document.getElementById('only-flagged');
  var shown = document.getElementById('shown');
  var rows = Array.prototype.slice.call(document.querySelectorAll('tbody.hist'));
  // The canvas pages' rule: the name holds the text or matches it as a regular expression.
  function matcher(text) {
    if (!text) return function () { return true; };
    var m = drawListNameMatcher(text);
    return m.test;
  }
  function apply() {
    var match = matcher(box.value);
    var n = 0;
    rows.forEach(function (r) {
      r.hidden = !match(r.getAttribute('data-name'));
      if (!r.hidden && (!only.checked || r.classList.contains('flagged'))) n++;
    });
    shown.textContent = 'showing ' + n + ' of ' + rows.length;
  }
  box.addEventListener('input', apply);
  only.addEventListener('change', apply);
  document.querySelectorAll('.scripted').forEach(function (e) { e.hidden = false; });
  apply();
})();
)";

struct TRow {
   const TPageComparisons *page;
   const TPadComparison *pad;
};

} // namespace

std::string MakeSummaryPage(const std::vector<TPageComparisons> &pages)
{
   std::vector<TRow> rows;
   Int_t flagged = 0;
   for (const TPageComparisons &page : pages)
      for (const TPadComparison &pad : page.pads) {
         rows.push_back({&page, &pad});
         flagged += pad.Flagged();
      }
   // Worst first: the lowest probability of a row; ties keep page and pad order.
   std::stable_sort(rows.begin(), rows.end(), [](const TRow &a, const TRow &b) { return a.pad->Worst() < b.pad->Worst(); });

   std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                      "<title>Comparison summary</title>\n<style>";
   html += kSummaryStyle;
   html += "</style>\n</head>\n<body>\n<h1>Comparison summary</h1>\n";
   html += TString::Format("<p class=\"totals\"><span id=\"totals\" data-histograms=\"%zu\" data-flagged=\"%d\" "
                           "data-pages=\"%zu\">%zu compared histograms on %zu pages, %d of them differ "
                           "(a probability below 0.01 against the first file)</span>. "
                           "<a href=\"index.html\">All published canvases</a></p>\n",
                           rows.size(), flagged, pages.size(), rows.size(), pages.size(), flagged)
              .Data();
   html += "<input type=\"checkbox\" id=\"only-flagged\"><label for=\"only-flagged\"> only the histograms that "
           "differ</label>\n"
           "<div class=\"controls scripted\" hidden><label>Histogram name <input type=\"search\" id=\"filter\" "
           "placeholder=\"text or regular expression\" autocomplete=\"off\" spellcheck=\"false\"></label>"
           "<span class=\"shown\" id=\"shown\" aria-live=\"polite\"></span></div>\n";
   html += "<table>\n<thead><tr><th>histogram</th><th>page</th><th>file</th><th>Kolmogorov prob.</th>"
           "<th>&chi;&sup2; prob.</th><th>entries</th></tr></thead>\n";
   for (const TRow &r : rows) {
      const TPadComparison &pad = *r.pad;
      const size_t n = std::max<size_t>(pad.files.size(), 1);
      html += TString::Format("<tbody class=\"hist%s\" data-name=\"%s\" data-page=\"%s\" data-pad=\"%d\">\n",
                              pad.Flagged() ? " flagged" : "", Escape(pad.name).c_str(), Escape(r.page->page).c_str(),
                              pad.pad)
                 .Data();
      for (size_t i = 0; i < n; ++i) {
         html += "<tr>";
         if (i == 0)
            html += TString::Format("<td class=\"hist\" rowspan=\"%zu\"><a href=\"%s\">%s</a></td>"
                                    "<td class=\"page\" rowspan=\"%zu\"><a href=\"%s\">%s</a> pad %d</td>",
                                    n, Link(r.page->page, pad.pad).c_str(), Escape(pad.name).c_str(), n,
                                    Link(r.page->page, 0).c_str(), Escape(r.page->canvas).c_str(), pad.pad)
                       .Data();
         if (i < pad.files.size()) {
            const TFileComparison &f = pad.files[i];
            html += "<td class=\"label\">" + Escape(f.label) + "</td>" + ProbabilityCell("ks", f, f.ks, f.KsLow()) +
                    ProbabilityCell("chi2p", f, f.chi2, f.Chi2Low()) + "<td class=\"entries\">" +
                    Shown(f.entries).Data() + "</td>";
         } else {
            html += "<td colspan=\"4\"></td>";
         }
         html += "</tr>\n";
      }
      html += "</tbody>\n";
   }
   html += "</table>\n";
   if (rows.empty())
      html += "<p>No comparison has been published here.</p>\n";
   html += std::string("<script>") + DrawListLib::NameMatcherScript() + kSummaryScript + "</script>\n</body>\n</html>\n";
   return html;
}

bool UpdateComparisonSummary(const TString &folder)
{
   TString base = folder;
   if (!base.EndsWith("/"))
      base += "/";
   // Rebuilt from every record while no other session rebuilds it.
   DrawListLib::TFolderLock lock(base);
   if (!lock.IsLocked())
      return false;
   // A linked records' folder is refused, not summarised as if empty.
   struct stat st;
   if (::lstat((base + kRecordFolder).Data(), &st) == 0 && !S_ISDIR(st.st_mode)) {
      const int dir = OpenRecordFolder(base); // says why, with ROOT's Error
      if (dir >= 0)
         ::close(dir);
      return false;
   }
   return DrawListLib::WriteFileReplacing(base + kSummaryPage, MakeSummaryPage(ReadComparisonRecords(base)));
}

} // namespace DrawListLib
