/*
 * Builds the summary table of published comparisons and writes it into the publishing folder.
 * UpdateComparisonSummary() takes the folder's lock, reads the stored records and hands them to
 * MakeSummaryPage(). That function flattens pages and pads into one list of rows, sorts it by
 * lowest probability and emits one table body per histogram with one line per compared file. The
 * lock spans the reading and the writing, so that a session which read older records cannot write
 * its page over a newer one.
 */
#include "../inc/ComparisonSummary.h"

#include "../inc/FileWriter.h"
#include "../inc/FolderLock.h"
#include "../inc/HtmlText.h"
#include "../inc/PadFinder.h"
#include "../inc/PageAssets.h"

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

// The link to a page, or to one pad of it when `pad` is above 0: pad 3 adds "#pad3", pad 0 adds
// nothing. The fragment is added after the URL escaping, which would otherwise encode its "#"; the
// HTML escaping comes last because the result goes into an attribute.
std::string Link(const TString &page, Int_t pad)
{
   TString href = DrawListLib::UrlEscapeSegment(page);
   if (pad > 0)
      href += TString::Format("#pad%d", pad);
   return DrawListLib::HtmlEscape(href).Data();
}

// A cell with a number only for a tested file; in other states the word for the state stands in
// its place. The caller decides `low`, so the flag does not depend on the rounded number shown.
std::string ProbabilityCell(const char *cls, const TFileComparison &f, double p, bool low)
{
   if (f.state != TFileComparison::kTested)
      return std::string("<td class=\"") + cls + " none\">" + StateWord(f.state) + "</td>";
   std::string cell = std::string("<td class=\"") + cls + (low ? " low" : "") + "\">" + Shown(p).Data();
   if (low)
      cell += " <span class=\"flag\">below 0.01</span>";
   return cell + "</td>";
}

// Points into the vector given to MakeSummaryPage(), which must stay unchanged while the rows are
// in use. Sorting then moves two pointers per row instead of whole records.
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
         // Flagged() counts as 0 or 1, so this adds up histograms, not single low probabilities.
         flagged += pad.Flagged();
      }
   // Worst first: the lowest probability of a row; ties keep page and pad order.
   std::stable_sort(rows.begin(), rows.end(), [](const TRow &a, const TRow &b) { return a.pad->Worst() < b.pad->Worst(); });

   std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                      "<title>Comparison summary</title>\n<style>";
   // The flagged switch is a checkbox and CSS: it works with scripts off. The
   // script adds the filter; the table is complete and sorted without it.
   html += "\n" + PageAsset("compare.css");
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
      // At least one line even for a pad without files, so that its name and page are still shown.
      // A rowspan of 0 would mean something else in HTML: down to the end of the row group.
      const size_t n = std::max<size_t>(pad.files.size(), 1);
      html += TString::Format("<tbody class=\"hist%s\" data-name=\"%s\" data-page=\"%s\" data-pad=\"%d\">\n",
                              pad.Flagged() ? " flagged" : "", Escape(pad.name).c_str(), Escape(r.page->page).c_str(),
                              pad.pad)
                 .Data();
      // The histogram and page cells are written with the first line only and span all n lines;
      // the later lines hold just the four cells of their file.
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
            // Fills the four columns of label, two probabilities and entries when there is no
            // file.
            html += "<td colspan=\"4\"></td>";
         }
         html += "</tr>\n";
      }
      html += "</tbody>\n";
   }
   html += "</table>\n";
   if (rows.empty())
      html += "<p>No comparison has been published here.</p>\n";
   html += std::string("<script>") + DrawListLib::NameMatcherScript() + "\n" + PageAsset("compare.js") + "</script>\n</body>\n</html>\n";
   return html;
}

bool UpdateComparisonSummary(const TString &folder)
{
   TString base = folder;
   if (!base.EndsWith("/"))
      base += "/";
   // Rebuilt from every record while no other session rebuilds it.
   DrawListLib::TFolderLock lock(base);
   // Without the lock nothing is read or written, and the caller gets false.
   if (!lock.IsLocked())
      return false;
   // A linked records' folder is refused, not summarised as if empty.
   struct stat st;
   // lstat() looks at a link itself, where stat() would follow it. A folder that does not exist
   // passes this test, and the summary is still written.
   if (::lstat((base + kRecordFolder).Data(), &st) == 0 && !S_ISDIR(st.st_mode)) {
      // Called for its message; should it open a folder after all, the descriptor is closed and
      // the update still fails.
      const int dir = OpenRecordFolder(base); // says why, with ROOT's Error
      if (dir >= 0)
         ::close(dir);
      return false;
   }
   // Done only under the lock, since a temporary found here could otherwise belong to a session
   // that is still writing.
   DrawListLib::RemoveLeftTemporaries(base + kSummaryPage);
   return DrawListLib::WriteFileReplacing(base + kSummaryPage, MakeSummaryPage(ReadComparisonRecords(base)));
}

} // namespace DrawListLib
