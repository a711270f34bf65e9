#include "../inc/ComparisonSummary.h"

#include "../inc/FileWriter.h"
#include "../inc/FolderLock.h"
#include "../inc/HtmlText.h"
#include "../inc/PadFinder.h"

#include "TError.h"
#include "TSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DrawListLib {

namespace {

constexpr const char *kRecordHeader = "# DrawList comparison record 1";

const char *StateWord(TFileComparison::EState s)
{
   switch (s) {
   case TFileComparison::kReference: return "reference";
   case TFileComparison::kTested: return "tested";
   case TFileComparison::kOtherBinning: return "other binning";
   case TFileComparison::kEmpty: return "empty";
   case TFileComparison::kNotTestable: return "not testable";
   }
   return "";
}

bool StateOf(const std::string &word, TFileComparison::EState &s)
{
   for (auto c : {TFileComparison::kReference, TFileComparison::kTested, TFileComparison::kOtherBinning,
                  TFileComparison::kEmpty, TFileComparison::kNotTestable})
      if (word == StateWord(c)) {
         s = c;
         return true;
      }
   return false;
}

/// A field of a record: names may hold tabs, newlines and backslashes.
std::string Field(const char *text)
{
   std::string out;
   for (const char *p = text; *p; ++p) {
      switch (*p) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += *p;
      }
   }
   return out;
}

std::string Unfield(const std::string &s)
{
   std::string out;
   for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] != '\\' || i + 1 == s.size()) {
         out += s[i];
         continue;
      }
      const char c = s[++i];
      out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
   }
   return out;
}

std::vector<std::string> SplitTabs(const std::string &line)
{
   std::vector<std::string> parts;
   size_t b = 0;
   for (;;) {
      const size_t e = line.find('\t', b);
      parts.push_back(Unfield(line.substr(b, e == std::string::npos ? std::string::npos : e - b)));
      if (e == std::string::npos)
         return parts;
      b = e + 1;
   }
}

/// Every digit kept, so that a record read back gives the same numbers.
std::string Exact(double v)
{
   return TString::Format("%.17g", v).Data();
}

bool Number(const std::string &s, double &v)
{
   if (s.empty())
      return false;
   char *end = nullptr;
   errno = 0;
   v = std::strtod(s.c_str(), &end);
   return end && *end == '\0';
}

TString Shown(double v)
{
   return TString::Format("%.6g", v);
}

/// The record's file for the page `page`.
TString RecordPath(const TString &folder, const TString &page)
{
   return folder + kRecordFolder + "/" + page + ".tsv";
}

/// The records' folder of `folder`, opened without following a link: -1 when
/// it is absent (errno ENOENT), and -1 after ROOT's Error naming it when it is
/// a link or no folder.
int OpenRecordFolder(const TString &folder)
{
   const TString path = folder + kRecordFolder;
   const int fd = ::open(path.Data(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
   if (fd < 0 && errno != ENOENT) {
      const int err = errno;
      struct stat st;
      if (err == ELOOP || (::lstat(path.Data(), &st) == 0 && S_ISLNK(st.st_mode)))
         Error("DrawFList", "the comparison records' folder %s is a symbolic link, which is not followed",
               path.Data());
      else
         Error("DrawFList", "cannot read the comparison records' folder %s: %s", path.Data(), std::strerror(err));
      errno = err;
   }
   return fd;
}

/// The whole content of the regular file `name` in the folder `dir`; false
/// for a link or anything else.
bool ReadPlainFile(int dir, const char *name, std::string &text)
{
   const int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
   if (fd < 0)
      return false;
   struct stat st;
   bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
   text.clear();
   char buf[65536];
   while (ok) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n > 0)
         text.append(buf, size_t(n));
      else if (n < 0 && errno == EINTR)
         continue;
      else {
         ok = n == 0;
         break;
      }
   }
   ::close(fd);
   return ok;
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

Int_t TPageComparisons::FlaggedPads() const
{
   return Int_t(std::count_if(pads.begin(), pads.end(), [](const TPadComparison &p) { return p.Flagged(); }));
}

std::string FormatComparisonRecord(const TPageComparisons &page)
{
   std::string t = std::string(kRecordHeader) + "\n";
   t += "page\t" + Field(page.page) + "\t" + Field(page.canvas) + "\n";
   for (const TPadComparison &pad : page.pads) {
      t += "pad\t" + std::to_string(pad.pad) + "\t" + Field(pad.name) + "\n";
      for (const TFileComparison &f : pad.files)
         t += "file\t" + Field(f.label) + "\t" + Field(f.histogram) + "\t" + Exact(f.entries) + "\t" +
              StateWord(f.state) + "\t" + Exact(f.ks) + "\t" + Exact(f.chi2) + "\n";
   }
   // The end line tells a whole record from a cut one.
   return t + "end\n";
}

bool ParseComparisonRecord(const std::string &text, TPageComparisons &page)
{
   std::istringstream in(text);
   std::string line;
   if (!std::getline(in, line) || line != kRecordHeader)
      return false;
   page = TPageComparisons();
   bool havePage = false, ended = false;
   while (std::getline(in, line)) {
      if (ended)
         return false;
      const std::vector<std::string> f = SplitTabs(line);
      if (f[0] == "page" && f.size() == 3 && !havePage) {
         page.page = f[1].c_str();
         page.canvas = f[2].c_str();
         havePage = true;
      } else if (f[0] == "pad" && f.size() == 3 && havePage) {
         TPadComparison pad;
         pad.pad = std::atoi(f[1].c_str());
         pad.name = f[2].c_str();
         if (pad.pad <= 0)
            return false;
         page.pads.push_back(pad);
      } else if (f[0] == "file" && f.size() == 7 && !page.pads.empty()) {
         TFileComparison c;
         c.label = f[1].c_str();
         c.histogram = f[2].c_str();
         if (!Number(f[3], c.entries) || !StateOf(f[4], c.state) || !Number(f[5], c.ks) || !Number(f[6], c.chi2))
            return false;
         page.pads.back().files.push_back(c);
      } else if (f[0] == "end" && f.size() == 1 && havePage) {
         ended = true;
      } else {
         return false;
      }
   }
   return ended;
}

bool StoreComparisonRecord(const TString &folder, const TPageComparisons &page)
{
   const TString path = RecordPath(folder, page.page);
   if (page.pads.empty()) {
      // Removed from the folder itself, never from one a link points to.
      const int dir = OpenRecordFolder(folder);
      if (dir < 0)
         return errno == ENOENT;
      const TString name = page.page + ".tsv";
      const bool removed = ::unlinkat(dir, name.Data(), 0) == 0 || errno == ENOENT;
      if (!removed)
         Error("DrawFList", "cannot remove %s: %s", path.Data(), std::strerror(errno));
      ::close(dir);
      return removed;
   }
   if (!DrawListLib::MakeFolder(folder + kRecordFolder, folder + kSummaryPage))
      return false;
   return DrawListLib::WriteFileReplacing(path, FormatComparisonRecord(page));
}

bool HasComparisonRecord(const TString &folder, const TString &page)
{
   struct stat st;
   return ::lstat((folder + kRecordFolder).Data(), &st) == 0 && S_ISDIR(st.st_mode) &&
          DrawListLib::IsPlainFile(RecordPath(folder, page));
}

std::vector<TPageComparisons> ReadComparisonRecords(const TString &folder)
{
   std::vector<std::pair<std::string, TPageComparisons>> found;
   const int dir = OpenRecordFolder(folder);
   if (dir < 0)
      return {};
   // The names first: the folder's descriptor stays for reading the records.
   std::vector<std::string> names;
   const int listed = ::dup(dir);
   if (DIR *d = listed >= 0 ? ::fdopendir(listed) : nullptr) {
      while (const dirent *e = ::readdir(d)) {
         const std::string name = e->d_name;
         if (name.size() >= 9 && name.compare(name.size() - 9, 9, ".html.tsv") == 0)
            names.push_back(name);
      }
      ::closedir(d);
   } else if (listed >= 0) {
      ::close(listed);
   }
   for (const std::string &name : names) {
      const TString path = folder + kRecordFolder + "/" + name.c_str();
      std::string text;
      // A link or anything but a plain file is passed over, never followed.
      if (!ReadPlainFile(dir, name.c_str(), text))
         continue;
      TPageComparisons page;
      // A record names its own page; one whose page is gone is left out.
      if (!ParseComparisonRecord(text, page) || name != std::string(page.page.Data()) + ".tsv") {
         Warning("DrawFList", "%s is no comparison record: left out of %s", path.Data(), kSummaryPage);
         continue;
      }
      if (gSystem->AccessPathName(folder + page.page))
         continue;
      found.emplace_back(name, std::move(page));
   }
   ::close(dir);
   std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
   std::vector<TPageComparisons> pages;
   for (auto &p : found)
      pages.push_back(std::move(p.second));
   return pages;
}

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
