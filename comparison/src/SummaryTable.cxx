/*
 * Writes the summary table twice from one TSummaryTable: as complete markup in a noscript element,
 * and as compact JSON from which the page's script builds its rows. Head and Column serve both
 * forms, so headings and cell classes agree. A row names its page by index into t.pages, which
 * therefore has to hold an entry for it, even if that entry's href is empty.
 */
#include "../inc/SummaryTable.h"

#include "../../common/inc/HtmlText.h"
#include "../../publishing/inc/PadFinder.h"
#include "../../publishing/inc/PageAssets.h"

#include "../inc/TextEscapes.h"

#include "TString.h"

#include <algorithm>

namespace DrawListLib {

namespace {

std::string Esc(const std::string &s)
{
   return HtmlEscape(s.c_str()).Data();
}

// Escapes in two steps: the page name is percent-encoded first, and the anchor is added afterwards
// so that its "#" stays a separator; the whole is then escaped for use in an attribute.
std::string Href(const TSummaryTable &t, const TSummaryRow &r, bool pad)
{
   std::string href = UrlEscapeSegment(t.pages[r.page].first.c_str()).Data();
   if (pad && r.pad > 0)
      href += "#pad" + std::to_string(r.pad);
   return Esc(href);
}

// The sort keys of the tests are "t0", "t1" and so on, by position. The order of the cells here
// must match the order in which TableHtml writes them.
std::string Head(const TSummaryTable &t)
{
   std::string h = "<thead><tr><th>picture</th><th class=\"hist\" data-sort=\"name\">histogram</th>"
                   "<th data-sort=\"page\">page</th><th data-sort=\"verdict\">verdict</th><th>file</th>";
   for (size_t i = 0; i < t.tests.size(); ++i)
      h += "<th data-sort=\"t" + std::to_string(i) + "\">" + t.tests[i] + "</th>";
   if (t.entries)
      h += "<th data-sort=\"entries\">entries</th>";
   return h + "</tr></thead>\n";
}

// testClasses may be shorter than tests; a column without a class of its own gets "value".
std::string Column(const TSummaryTable &t, size_t c)
{
   return c < t.testClasses.size() ? t.testClasses[c] : "value";
}

std::string CellHtml(const std::string &column, const TSummaryCell &c)
{
   std::string cell = "<td class=\"" + column + (c.cls.empty() ? "" : " " + c.cls) + "\"" +
                      (c.title.empty() ? "" : " title=\"" + Esc(c.title) + "\"") + ">" + Esc(c.text);
   // The class "low" also adds a visible note, so the mark does not depend on colour alone.
   if (c.cls == "low")
      cell += " <span class=\"flag\">below 0.01</span>";
   return cell + "</td>";
}

/// The whole table as HTML, for readers without scripts: the same markup the script builds.
std::string TableHtml(const TSummaryTable &t)
{
   std::string html = "<table>\n" + Head(t);
   // The width of the part right of the verdict: the label, one cell per test and perhaps the
   // entries, so 3 tests with entries make 5.
   const size_t columns = 1 + t.tests.size() + (t.entries ? 1 : 0);
   for (const TSummaryRow &r : t.rows) {
      // A histogram without lines still needs one table row to carry its picture, name and
      // verdict.
      const size_t n = std::max<size_t>(r.lines.size(), 1);
      const std::string href = Href(t, r, true), label = Esc(t.pages[r.page].second);
      html += "<tbody class=\"hist" + std::string(r.flagged ? " flagged" : "") + "\" data-name=\"" + Esc(r.name) +
              "\" data-page=\"" + Esc(t.pages[r.page].first) + "\" data-pad=\"" + std::to_string(r.pad) +
              "\" data-verdict=\"" + Esc(r.verdict) + "\">\n";
      for (size_t i = 0; i < n; ++i) {
         html += "<tr>";
         // The cells that describe the histogram are written once and span all its lines; in later
         // rows they must be absent, or the other cells would shift to the right.
         if (i == 0) {
            const std::string span = " rowspan=\"" + std::to_string(n) + "\"";
            html += "<td class=\"picture\"" + span + ">";
            // The picture leads to the same place as the name beside it, so it is taken out of the
            // keyboard's tab order.
            if (!r.picture.empty())
               html += "<a href=\"" + href + "\" tabindex=\"-1\"><img src=\"" + Esc(UrlEscapePath(r.picture.c_str()).Data()) +
                       "\" width=\"120\" height=\"80\" loading=\"lazy\" alt=\"pad " + std::to_string(r.pad) + " of " +
                       label + "\"></a>";
            // A row without a page (nothing to draw) has no links.
            const bool paged = !t.pages[r.page].first.empty();
            html += "</td><td class=\"hist\"" + span + ">" +
                    (paged ? "<a href=\"" + href + "\">" + Esc(r.name) + "</a>" : Esc(r.name)) + "</td>" +
                    "<td class=\"page\"" + span + ">" +
                    (paged ? "<a href=\"" + Href(t, r, false) + "\">" + label + "</a> pad " + std::to_string(r.pad) : "") +
                    "</td><td class=\"verdict\"" + span + ">" + Esc(r.verdict) + "</td>";
         }
         if (i < r.lines.size()) {
            const TSummaryLine &l = r.lines[i];
            html += "<td class=\"label\">" + Esc(l.label) + "</td>";
            // A line with fewer values than there are tests is filled up with empty cells, which
            // keeps the entries under their heading.
            for (size_t c = 0; c < t.tests.size(); ++c)
               html += CellHtml(Column(t, c), c < l.values.size() ? l.values[c] : TSummaryCell{"", "none", ""});
            if (t.entries)
               html += "<td class=\"entries\">" + Esc(l.entries) + "</td>";
         } else {
            // Reached for a histogram without lines: one empty cell takes the place of the label,
            // the tests and the entries.
            html += "<td colspan=\"" + std::to_string(columns) + "\"></td>";
         }
         html += "</tr>\n";
      }
      html += "</tbody>\n";
   }
   return html + "</table>\n";
}

void Json(std::string &out, const std::string &s)
{
   out += CompareRunsLib::JsonQuoted(s);
}

/// The rows as data for the script: {"pages":[[href, label], ...],
/// "tests":[cell class, ...], "entries":0|1, "rows":[[page, pad, name, flagged, picture href, verdict,
/// [[label, entries, [[text, class, title], ...]], ...]], ...]}.
std::string TableJson(const TSummaryTable &t)
{
   std::string json = "{\"pages\":[";
   for (size_t p = 0; p < t.pages.size(); ++p) {
      json += p ? ",[" : "[";
      // Percent-encoded but not HTML-escaped, since the script reads it as a string and not as
      // markup. The anchor is missing because the pad number travels with each row.
      Json(json, UrlEscapeSegment(t.pages[p].first.c_str()).Data());
      json += ',';
      Json(json, t.pages[p].second);
      json += ']';
   }
   json += "],\"tests\":[";
   for (size_t c = 0; c < t.tests.size(); ++c) {
      json += c ? "," : "";
      // The cell class is stored and not the test's name; the name already stands in the heading
      // that Head writes.
      Json(json, Column(t, c));
   }
   json += std::string("],\"entries\":") + (t.entries ? "1" : "0") + ",\"rows\":[";
   for (size_t i = 0; i < t.rows.size(); ++i) {
      const TSummaryRow &r = t.rows[i];
      // Fields are found by position and not by key, which keeps many rows small; a change of
      // order here has to be made in the script that reads them as well.
      json += (i ? ",\n[" : "\n[") + std::to_string(r.page) + "," + std::to_string(r.pad) + ",";
      Json(json, r.name);
      json += r.flagged ? ",1," : ",0,";
      // An empty picture stays an empty string, the sign for a row without one.
      Json(json, r.picture.empty() ? "" : UrlEscapePath(r.picture.c_str()).Data());
      json += ',';
      Json(json, r.verdict);
      json += ",[";
      for (size_t l = 0; l < r.lines.size(); ++l) {
         json += l ? ",[" : "[";
         Json(json, r.lines[l].label);
         json += ',';
         Json(json, r.lines[l].entries);
         json += ",[";
         // Writes just the values the line has; unlike TableHtml it adds no empty cells for
         // missing ones.
         for (size_t c = 0; c < r.lines[l].values.size(); ++c) {
            const TSummaryCell &v = r.lines[l].values[c];
            json += c ? ",[" : "[";
            Json(json, v.text);
            json += ',';
            Json(json, v.cls);
            json += ',';
            Json(json, v.title);
            json += ']';
         }
         // Closes the list of values and then the line; the pair after the loop closes the list of
         // lines and then the row.
         json += "]]";
      }
      json += "]]";
   }
   return json + "]}";
}

} // namespace

// Joins the controls, the empty table for the script, the noscript copy, the data and the script
// into one piece of HTML. The ids are fixed, so a page can hold this table just once.
std::string SummaryTableHtml(const TSummaryTable &t)
{
   // The flagged switch is a checkbox and CSS: it works with scripts off.
   std::string html = "<input type=\"checkbox\" id=\"only-flagged\"><label for=\"only-flagged\"> " + t.onlyFlagged +
                      "</label>\n"
                      "<div class=\"controls scripted\" hidden><label>Histogram name <input type=\"search\" "
                      "id=\"filter\" placeholder=\"text or regular expression\" autocomplete=\"off\" "
                      "spellcheck=\"false\"></label><label>Verdict <select id=\"verdict\"><option value=\"\">every "
                      "verdict</option></select></label>"
                      "<span class=\"shown\" id=\"shown\" aria-live=\"polite\"></span></div>\n";
   // With scripts, the rows are built from the data as they come into view:
   // 10,000 rows of markup would take the browser seconds to lay out, and as
   // long again at each change of the filter. Without scripts, the browser
   // reads the whole table from the noscript element, complete and sorted.
   // On a narrow screen the table scrolls sideways in its own box.
   html += "<div class=\"table-box\"><table id=\"summary\" class=\"scripted\" hidden>\n" + Head(t) + "</table></div>\n";
   html += "<div id=\"more\" aria-hidden=\"true\"></div>\n";
   html += "<noscript>\n<div class=\"table-box\">" + TableHtml(t) + "</div></noscript>\n";
   // The data stands before the script, so it is already in the document when the script runs.
   html += "<script type=\"application/json\" id=\"rows\">" + TableJson(t) + "</script>\n";
   // The name matcher and compare.js share one script element, with the matcher first, so that its
   // definitions are in place when compare.js starts.
   html += std::string("<script>") + NameMatcherScript() + "\n" + PageAsset("compare.js") + "</script>\n";
   return html;
}

} // namespace DrawListLib
