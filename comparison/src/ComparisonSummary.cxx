#include "../inc/ComparisonSummary.h"

#include "../../common/inc/FileWriter.h"
#include "../../common/inc/FolderLock.h"
#include "../../common/inc/HtmlText.h"
#include "../../publishing/inc/CountText.h"
#include "../../publishing/inc/PadFinder.h"
#include "../../publishing/inc/PageAssets.h"

#include "../inc/TextEscapes.h"

#include "TError.h"

#include <algorithm>
#include <cmath>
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

/// A probability's cell as text and class: the state word where nothing was
/// tested, else the number, "low" when flagged.
struct TCell {
   std::string text, cls;
};

TCell Probability(const TFileComparison &f, double p, bool low)
{
   if (f.state != TFileComparison::kTested)
      return {StateWord(f.state), "none"};
   if (std::isnan(p))
      return {"not testable", "none"};
   return {Shown(p).Data(), low ? "low" : ""};
}

std::string CellHtml(const char *cls, const TCell &c)
{
   std::string cell = std::string("<td class=\"") + cls + (c.cls.empty() ? "" : " " + c.cls) + "\">" + Escape(c.text.c_str());
   if (c.cls == "low")
      cell += " <span class=\"flag\">below 0.01</span>";
   return cell + "</td>";
}

/// `s` as a JSON string that can stand inside a <script> element: the
/// comparison core's one JSON escape, as in the command's JSON.
void JsonString(std::string &out, const char *s)
{
   out += CompareRunsLib::JsonQuoted(s ? s : "");
}

/// Size of the small pictures: a third of the 900 x 600 of a published pad, and less.
constexpr int kThumbWidth = 120, kThumbHeight = 80;

std::string PictureHtml(const TString &page, const TPadComparison &pad, const TString &canvas)
{
   if (pad.picture.IsNull())
      return "";
   return TString::Format("<a href=\"%s\" tabindex=\"-1\"><img src=\"%s\" width=\"%d\" height=\"%d\" loading=\"lazy\" "
                          "alt=\"pad %d of %s\"></a>",
                          Link(page, pad.pad).c_str(), Escape(UrlEscapePath(pad.picture)).c_str(), kThumbWidth,
                          kThumbHeight, pad.pad, Escape(canvas).c_str())
      .Data();
}

struct TRow {
   const TPageComparisons *page;
   const TPadComparison *pad;
};

/// The whole table as HTML, for readers without scripts.
std::string TableHtml(const std::vector<TRow> &rows, const char *head)
{
   std::string html = std::string("<table>\n") + head;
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
            html += TString::Format("<td class=\"picture\" rowspan=\"%zu\">%s</td>"
                                    "<td class=\"hist\" rowspan=\"%zu\"><a href=\"%s\">%s</a></td>"
                                    "<td class=\"page\" rowspan=\"%zu\"><a href=\"%s\">%s</a> pad %d</td>",
                                    n, PictureHtml(r.page->page, pad, r.page->canvas).c_str(), n,
                                    Link(r.page->page, pad.pad).c_str(), Escape(pad.name).c_str(), n,
                                    Link(r.page->page, 0).c_str(), Escape(r.page->canvas).c_str(), pad.pad)
                       .Data();
         if (i < pad.files.size()) {
            const TFileComparison &f = pad.files[i];
            html += "<td class=\"label\">" + Escape(f.label) + "</td>" + CellHtml("ks", Probability(f, f.ks, f.KsLow())) +
                    CellHtml("chi2p", Probability(f, f.chi2, f.Chi2Low())) + "<td class=\"entries\">" +
                    CountText(f.entries).Data() + "</td>";
         } else {
            html += "<td colspan=\"4\"></td>";
         }
         html += "</tr>\n";
      }
      html += "</tbody>\n";
   }
   return html + "</table>\n";
}

/// The same rows as data for the script, which builds only those shown:
/// {"pages":[[href, canvas], ...], "rows":[[page, pad, name, flagged, picture,
/// [[label, ks, ks class, chi2, chi2 class, entries], ...]], ...]}, texts as shown.
std::string TableJson(const std::vector<TPageComparisons> &pages, const std::vector<TRow> &rows)
{
   std::string json = "{\"pages\":[";
   for (size_t p = 0; p < pages.size(); ++p) {
      json += p ? ",[" : "[";
      JsonString(json, UrlEscapeSegment(pages[p].page));
      json += ',';
      JsonString(json, pages[p].canvas);
      json += ']';
   }
   json += "],\"rows\":[";
   for (size_t i = 0; i < rows.size(); ++i) {
      const TPadComparison &pad = *rows[i].pad;
      json += TString::Format("%s[%td,%d,", i ? ",\n" : "\n", rows[i].page - pages.data(), pad.pad).Data();
      JsonString(json, pad.name);
      json += pad.Flagged() ? ",1," : ",0,";
      JsonString(json, pad.picture.Length() ? UrlEscapePath(pad.picture).Data() : "");
      json += ",[";
      for (size_t l = 0; l < pad.files.size(); ++l) {
         const TFileComparison &f = pad.files[l];
         const TCell ks = Probability(f, f.ks, f.KsLow()), chi2 = Probability(f, f.chi2, f.Chi2Low());
         json += l ? ",[" : "[";
         for (const char *text : {f.label.Data(), ks.text.c_str(), ks.cls.c_str(), chi2.text.c_str(), chi2.cls.c_str(),
                                  CountText(f.entries).Data()}) {
            JsonString(json, text);
            json += ',';
         }
         json.back() = ']';
      }
      json += "]]";
   }
   return json + "]}";
}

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
   html += "\n" + PageAsset("compare.css");
   html += "</style>\n</head>\n<body>\n<h1>Comparison summary</h1>\n";
   html += TString::Format("<p class=\"totals\"><span id=\"totals\" data-histograms=\"%zu\" data-flagged=\"%d\" "
                           "data-pages=\"%zu\">%zu compared histogram%s on %zu page%s, %d of them differ "
                           "(a probability below 0.01 against the first file, another binning, or a NaN or infinity on one side)</span>. "
                           "<a href=\"index.html\">All published canvases</a></p>\n",
                           rows.size(), flagged, pages.size(), rows.size(), rows.size() == 1 ? "" : "s", pages.size(),
                           pages.size() == 1 ? "" : "s", flagged)
              .Data();
   // The flagged switch is a checkbox and CSS: it works with scripts off.
   html += "<input type=\"checkbox\" id=\"only-flagged\"><label for=\"only-flagged\"> only the histograms that "
           "differ</label>\n"
           "<div class=\"controls scripted\" hidden><label>Histogram name <input type=\"search\" id=\"filter\" "
           "placeholder=\"text or regular expression\" autocomplete=\"off\" spellcheck=\"false\"></label>"
           "<span class=\"shown\" id=\"shown\" aria-live=\"polite\"></span></div>\n";
   const char *head = "<thead><tr><th>picture</th><th class=\"hist\">histogram</th><th>page</th><th>file</th><th>Kolmogorov prob.</th>"
                      "<th>&chi;&sup2; prob.</th><th>entries</th></tr></thead>\n";
   // With scripts, the rows are built from the data as they come into view:
   // 10,000 rows of markup would take the browser seconds to lay out, and as
   // long again at each change of the filter. Without scripts, the browser
   // reads the whole table from the noscript element, complete and sorted.
   // On a narrow screen the table scrolls sideways in its own box.
   html += std::string("<div class=\"table-box\"><table id=\"summary\" class=\"scripted\" hidden>\n") + head +
           "</table></div>\n";
   html += "<div id=\"more\" aria-hidden=\"true\"></div>\n";
   html += "<noscript>\n<div class=\"table-box\">" + TableHtml(rows, head) + "</div></noscript>\n";
   if (rows.empty())
      html += "<p>No comparison has been published here.</p>\n";
   html += "<script type=\"application/json\" id=\"rows\">" + TableJson(pages, rows) + "</script>\n";
   html += std::string("<script>") + DrawListLib::NameMatcherScript() + "\n" + PageAsset("compare.js") + "</script>\n</body>\n</html>\n";
   return html;
}

bool UpdateComparisonSummary(const TString &folder)
{
   TString base = folder;
   if (!base.EndsWith("/"))
      base += "/";
   // Rebuilt from every record while no other session rebuilds it.
   DrawListLib::TFolderLock lock(base, DrawListLib::TFolderLock::FileName(), "DrawFList");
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
   DrawListLib::RemoveLeftTemporaries(base + kSummaryPage);
   return DrawListLib::WriteFileReplacing(base + kSummaryPage, MakeSummaryPage(ReadComparisonRecords(base)),
                                          "DrawFList");
}

} // namespace DrawListLib
