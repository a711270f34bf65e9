/*
 * Builds the HTML page that sums up the comparisons of a publishing folder, and writes it there.
 * UpdateComparisonSummary takes the folder's lock, reads the records back and hands them to
 * MakeSummaryPage, which gathers one row per pad, sorts the rows and passes them through Table to
 * the shared table code. The rows only point into the vector of pages, so it must stay in place
 * until the table is made.
 */
#include "../inc/ComparisonSummary.h"

#include "../../common/inc/FileWriter.h"
#include "../../common/inc/FolderLock.h"
#include "../../common/inc/HtmlText.h"
#include "../../publishing/inc/CountText.h"
#include "../../publishing/inc/PageAssets.h"

#include "../inc/SummaryTable.h"

#include "TError.h"

#include <algorithm>
#include <cmath>
#include <sys/stat.h>

namespace DrawListLib {

namespace {

// For display only: 0.0123456789 is shown as 0.0123457, while the records keep every digit.
TString Shown(double v)
{
   return TString::Format("%.6g", v);
}

/// A probability's cell: the state word where nothing was tested, else the
/// number, "low" when flagged.
TSummaryCell Probability(const TFileComparison &f, double p, bool low)
{
   if (f.state != TFileComparison::kTested)
      return {StateWord(f.state), "none", ""};
   // A tested file can still lack one of its two probabilities; that cell then reads like the
   // state of the same name, whatever low says.
   if (std::isnan(p))
      return {"not testable", "none", ""};
   return {Shown(p).Data(), low ? "low" : "", ""};
}

// Borrowed pointers, so that sorting moves no page or pad and each pad still knows its page.
struct TRow {
   const TPageComparisons *page;
   const TPadComparison *pad;
};

/// The shared table's rows: a line per file with its two probabilities.
TSummaryTable Table(const std::vector<TPageComparisons> &pages, const std::vector<TRow> &rows)
{
   TSummaryTable t;
   // Headings, classes and the two Probability cells of each line match by position, Kolmogorov
   // first, so another test has to be added in the same place in all three.
   t.tests = {"Kolmogorov prob.", "&chi;&sup2; prob."};
   t.testClasses = {"ks", "chi2p"};
   t.onlyFlagged = "only the histograms that differ";
   for (const TPageComparisons &p : pages)
      t.pages.emplace_back(p.page.Data(), p.canvas.Data());
   for (const TRow &r : rows) {
      TSummaryRow row;
      // The distance from the first page is the index into t.pages, which was filled in the same
      // order: a pad of the third page gets 2. This needs r.page to point into this very vector.
      row.page = r.page - pages.data();
      row.pad = r.pad->pad;
      row.name = r.pad->name.Data();
      row.picture = r.pad->picture.Data();
      row.flagged = r.pad->Flagged();
      row.verdict = row.flagged ? "differs" : "agrees";
      for (const TFileComparison &f : r.pad->files)
         row.lines.push_back({f.label.Data(),
                              {Probability(f, f.ks, f.KsLow()), Probability(f, f.chi2, f.Chi2Low())},
                              CountText(f.entries).Data()});
      t.rows.push_back(std::move(row));
   }
   return t;
}

} // namespace

std::string MakeSummaryPage(const std::vector<TPageComparisons> &pages)
{
   std::vector<TRow> rows;
   Int_t flagged = 0;
   for (const TPageComparisons &page : pages)
      for (const TPadComparison &pad : page.pads) {
         // One row per pad, however many files it compares; flagged likewise counts pads, not
         // files.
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
   // The arguments follow the placeholders in order, so the counts come twice: first for the data
   // attributes, then for the sentence. The 0.01 is plain text and does not follow a change of the
   // limit itself.
   html += TString::Format("<p class=\"totals\"><span id=\"totals\" data-histograms=\"%zu\" data-flagged=\"%d\" "
                           "data-pages=\"%zu\">%zu compared histogram%s on %zu page%s, %d of them differ "
                           "(a probability below 0.01 against the first file, another binning, or a NaN or infinity on one side)</span>. "
                           "<a href=\"index.html\">All published canvases</a></p>\n",
                           rows.size(), flagged, pages.size(), rows.size(), rows.size() == 1 ? "" : "s", pages.size(),
                           pages.size() == 1 ? "" : "s", flagged)
              .Data();
   html += SummaryTableHtml(Table(pages, rows));
   if (rows.empty())
      html += "<p>No comparison has been published here.</p>\n";
   html += "</body>\n</html>\n";
   return html;
}

bool UpdateComparisonSummary(const TString &folder)
{
   // The file and folder names are appended directly to base, hence the closing slash.
   TString base = folder;
   if (!base.EndsWith("/"))
      base += "/";
   // Rebuilt from every record while no other session rebuilds it.
   DrawListLib::TFolderLock lock(base, DrawListLib::TFolderLock::FileName(), "DrawFList");
   if (!lock.IsLocked())
      return false;
   // A linked records' folder is refused, not summarised as if empty.
   struct stat st;
   // lstat looks at the entry itself, not at what a link points to. A folder that does not exist
   // passes on, and the page then says that nothing has been published.
   if (::lstat((base + kRecordFolder).Data(), &st) == 0 && !S_ISDIR(st.st_mode)) {
      const int dir = OpenRecordFolder(base); // says why, with ROOT's Error
      // The entry may have become a real folder since the check; the descriptor is then closed and
      // the update still reports false.
      if (dir >= 0)
         ::close(dir);
      return false;
   }
   // Done under the lock, so that leftovers are cleared while no other session is rebuilding the
   // page.
   DrawListLib::RemoveLeftTemporaries(base + kSummaryPage);
   return DrawListLib::WriteFileReplacing(base + kSummaryPage, MakeSummaryPage(ReadComparisonRecords(base)),
                                          "DrawFList");
}

} // namespace DrawListLib
