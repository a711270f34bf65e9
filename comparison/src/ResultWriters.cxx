/*
 * Turns a finished TComparisonReport into text in four forms: console lines, a JSON document,
 * JUnit XML and a Markdown summary. Each writer builds one string from the const report and
 * returns it, so nothing here writes a file or changes the report. The helpers in the unnamed
 * namespace pair each format with its own escaping and give the writers the same candidate labels,
 * counts and page links. ReportLinks works from two paths alone and decides whether a summary can
 * link into the report folder; its result is the second argument MarkdownText takes, so it has to
 * be computed first.
 */
#include "../inc/ResultWriters.h"
#include "../inc/TextEscapes.h"

#include "RVersion.h"
#include "TString.h"
#include "TSystem.h"

#include <cmath>
#include <filesystem>

namespace CompareRunsLib {

namespace {

std::string JsonString(const std::string &s)
{
   return JsonQuoted(s);
}

/// JSON has no infinity nor NaN: those are written as null.
std::string JsonNumber(double v)
{
   if (!std::isfinite(v))
      return "null";
   // Seventeen significant digits are enough for a reader to get back exactly the same double; 0.1
   // comes out as 0.10000000000000001.
   return TString::Format("%.17g", v).Data();
}

std::string Xml(const std::string &s)
{
   return XmlText(s);
}

std::string MdCell(const std::string &s)
{
   return MarkdownCell(s);
}

std::string MdCode(const std::string &s)
{
   return MarkdownCode(s);
}

/// A link target; in angle brackets when it holds blanks or parentheses.
std::string MdTarget(const std::string &s)
{
   if (s.find_first_of(" ()<>") == std::string::npos)
      return s;
   std::string out = "<";
   // An angle bracket inside the target would end it early or make it invalid, so both are
   // percent-encoded, while blanks and parentheses may stay as they are between the outer
   // brackets.
   for (char c : s)
      out += c == '<' ? std::string("%3C") : c == '>' ? std::string("%3E") : std::string(1, c);
   return out + ">";
}

std::string CandidateName(const TComparisonReport &r, const THistogramRow &row)
{
   // row.candidate counts from 0; an index past the end gives an empty name instead of reading
   // beyond the vector.
   return row.candidate < int(r.candidates.size()) ? r.candidates[row.candidate] : "";
}

/// The candidate's label in the report (RunLabel), as the legends give it.
std::string CandidateLabel(const TComparisonReport &r, const THistogramRow &row)
{
   // Labels run one ahead of candidates, because label 0 belongs to no candidate: candidate 0 has
   // label 1.
   return r.RunLabel(row.candidate + 1);
}

// The failing count is left out here, since it can differ from the failed one; ConsoleText adds it
// itself.
std::string CountsText(const TReportCounts &c)
{
   return TString::Format("%d histograms: %d passed, %d failed, %d untestable, %d missing", c.rows, c.passed,
                          c.failed, c.untestable, c.missing)
      .Data();
}

// Gives an empty string for a row without a page, which MarkdownText takes as the sign to write
// the name unlinked. Page "h.html" with pad 3 becomes "h.html#pad3"; a pad of 0 or less adds no
// anchor. The result is not escaped, so each caller does that for its own format.
std::string PageLink(const THistogramRow &row)
{
   if (row.page.empty())
      return {};
   std::string link = row.page;
   if (row.pad > 0)
      link += "#pad" + std::to_string(row.pad);
   return link;
}

} // namespace

std::string ConsoleText(const TComparisonReport &r)
{
   std::string out;
   // With a single candidate its label would be the same on each line, so it is left out.
   const bool several = r.candidates.size() > 1;
   auto line = [&](const char *word, const THistogramRow &row) {
      out += std::string(word) + " " + ConsoleSafe(row.path);
      if (several)
         out += " [" + ConsoleSafe(CandidateLabel(r, row)) + "]";
      out += ": " + ConsoleSafe(row.Why()) + "\n";
   };
   // Rows that fail come first, in the order FailingWorstFirst gives, so an untestable row that
   // fails is printed here as FAIL and skipped by the loop below.
   for (const THistogramRow *row : r.FailingWorstFirst())
      line("FAIL", *row);
   // What could not be tested is named too, though it fails only with --strict.
   for (const THistogramRow &row : r.rows)
      if (!row.failing && row.status == ERowStatus::kUntestable)
         line("UNTESTABLE", row);
   const TReportCounts c = r.Counts();
   out += std::string(r.Status() ? "FAILED" : "PASSED") + ": " + CountsText(c);
   // A row can fail without the verdict "failed", for example an untestable one under --strict:
   // with 2 failed and 3 failing the line ends in ", 3 failing".
   if (c.failing != c.failed)
      out += TString::Format(", %d failing", c.failing).Data();
   return out + "\n";
}

// The document is put together by hand: each list writes its separator before an element, except
// before the first, so no trailing comma can arise. Strings from the report pass through
// JsonString, which also adds the quotes.
std::string JsonText(const TComparisonReport &r)
{
   const TReportCounts c = r.Counts();
   std::string j = "{\n";
   j += "  \"tool\": \"drawlist-compare\",\n";
   j += "  \"library_version\": " + JsonString(LibraryVersion()) + ",\n";
   j += "  \"root_version\": " + JsonString(ROOT_RELEASE) + ",\n";
   j += "  \"reference\": " + JsonString(r.reference) + ",\n";
   j += "  \"labels\": [";
   // The loop includes candidates.size() itself, so "labels" has one element more than
   // "candidates": the label of candidate i is at i + 1.
   for (int i = 0; i <= int(r.candidates.size()); ++i)
      j += (i ? ", " : "") + JsonString(r.RunLabel(i));
   j += "],\n";
   j += "  \"candidates\": [";
   for (size_t i = 0; i < r.candidates.size(); ++i)
      j += (i ? ", " : "") + JsonString(r.candidates[i]);
   j += "],\n  \"tests\": [";
   for (size_t i = 0; i < r.tests.size(); ++i)
      j += (i ? ", " : "") + JsonString(TestName(r.tests[i]));
   j += "],\n";
   j += std::string("  \"strict\": ") + (r.strict ? "true" : "false") + ",\n";
   j += std::string("  \"allow_missing\": ") + (r.allowMissing ? "true" : "false") + ",\n";
   j += "  \"status\": " + std::to_string(r.Status()) + ",\n";
   j += "  \"report\": " + JsonString(r.folder) + ",\n";
   j += TString::Format("  \"counts\": {\"histograms\": %d, \"passed\": %d, \"failed\": %d, \"untestable\": %d, "
                        "\"missing\": %d, \"failing\": %d},\n",
                        c.rows, c.passed, c.failed, c.untestable, c.missing, c.failing)
           .Data();
   j += "  \"histograms\": [";
   for (size_t i = 0; i < r.rows.size(); ++i) {
      const THistogramRow &row = r.rows[i];
      j += i ? ",\n    {" : "\n    {";
      j += "\"path\": " + JsonString(row.path) + ", \"file\": " + JsonString(row.file) +
           ", \"name\": " + JsonString(row.inFile) + ", \"candidate\": " + JsonString(CandidateName(r, row)) +
           ", \"candidate_label\": " + JsonString(CandidateLabel(r, row)) +
           ", \"class\": " + JsonString(row.className) + ", \"verdict\": " + JsonString(StatusName(row.status)) +
           ", \"failing\": " + (row.failing ? "true" : "false") + ", \"reason\": " + JsonString(row.reason) +
           ", \"page\": " + JsonString(PageLink(row)) + ", \"tests\": [";
      for (size_t k = 0; k < row.tests.size(); ++k) {
         const TTestResult &t = row.tests[k];
         // An untestable result has no metric to show and gets null, but keeps its threshold.
         // "fails_below" tells the reader on which side of the threshold the test fails.
         j += (k ? ", " : "") + std::string("{\"test\": ") + JsonString(TestName(t.test)) +
              ", \"metric\": " + (t.verdict == EVerdict::kUntestable ? "null" : JsonNumber(t.metric)) +
              ", \"threshold\": " + JsonNumber(t.threshold) +
              ", \"fails_below\": " + (FailsBelow(t.test) ? "true" : "false") +
              ", \"verdict\": " + JsonString(VerdictName(t.verdict)) + ", \"detail\": " + JsonString(t.detail) + "}";
      }
      j += "]}";
   }
   // Without rows the list closes on the line that opened it, as an empty pair of brackets.
   j += r.rows.empty() ? "]\n}\n" : "\n  ]\n}\n";
   return j;
}

// Makes one test suite per candidate and one test case per row. The cases are collected first,
// because the opening tags, which come before them, already state the counts.
std::string JunitText(const TComparisonReport &r)
{
   struct TSuite {
      int tests = 0, failures = 0, skipped = 0;
      std::string cases;
   };
   // Indexed like r.candidates; a candidate without rows keeps its empty suite and is still
   // written, with 0 tests.
   std::vector<TSuite> suites(r.candidates.size());
   for (const THistogramRow &row : r.rows) {
      // A row that belongs to no candidate has no suite to go to; it is left out of the cases and
      // of the totals.
      if (row.candidate >= int(suites.size()))
         continue;
      TSuite &s = suites[row.candidate];
      ++s.tests;
      const std::string folder = row.inFile.rfind('/') == std::string::npos ? "" : row.inFile.substr(0, row.inFile.rfind('/'));
      // The class name joins the file and the folder inside it: file "a.root" with "dir/h" gives
      // "a.root:dir", "dir/h" without a file gives "dir", and a histogram with neither gives
      // "(top)".
      std::string cls = row.file.empty() ? folder : row.file + (folder.empty() ? "" : ":" + folder);
      s.cases += "    <testcase classname=\"" + Xml(cls.empty() ? "(top)" : cls) + "\" name=\"" + Xml(row.path) +
                 "\" time=\"0\"";
      // The failing flag is asked before the status, so an untestable or missing row that counts
      // as failing is a failure and not a skip.
      if (row.failing) {
         ++s.failures;
         s.cases += ">\n      <failure type=\"" + Xml(StatusName(row.status)) + "\" message=\"" + Xml(row.Why()) +
                    "\">";
         for (const TTestResult &t : row.tests)
            s.cases += Xml(TString::Format("%s: %s, metric %.6g, threshold %.6g%s%s\n", TestName(t.test),
                                           VerdictName(t.verdict), t.metric, t.threshold,
                                           t.detail.empty() ? "" : ", ", t.detail.c_str())
                              .Data());
         s.cases += "</failure>\n    </testcase>\n";
      } else if (row.status != ERowStatus::kPass) {
         // Neither failing nor passed: the row is reported as skipped, with its reason, so that it
         // does not pass unnoticed.
         ++s.skipped;
         s.cases += ">\n      <skipped message=\"" + Xml(row.Why()) + "\"/>\n    </testcase>\n";
      } else {
         s.cases += "/>\n";
      }
   }
   // The totals are summed from the suites and not taken from r.Counts(), so the outer element
   // agrees with the suites it holds.
   int tests = 0, failures = 0, skipped = 0;
   for (const TSuite &s : suites) {
      tests += s.tests;
      failures += s.failures;
      skipped += s.skipped;
   }
   std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
   x += TString::Format("<testsuites name=\"drawlist-compare\" tests=\"%d\" failures=\"%d\" errors=\"0\" "
                        "skipped=\"%d\" time=\"0\">\n",
                        tests, failures, skipped)
           .Data();
   for (size_t i = 0; i < suites.size(); ++i) {
      const TSuite &s = suites[i];
      x += "  <testsuite name=\"" + Xml(r.candidates[i] + " vs " + r.reference) + "\"" +
           TString::Format(" tests=\"%d\" failures=\"%d\" errors=\"0\" skipped=\"%d\" time=\"0\">\n", s.tests,
                           s.failures, s.skipped)
              .Data();
      x += "    <properties>\n      <property name=\"reference\" value=\"" + Xml(r.reference) +
           "\"/>\n      <property name=\"candidate\" value=\"" + Xml(r.candidates[i]) +
           "\"/>\n      <property name=\"root_version\" value=\"" + Xml(ROOT_RELEASE) +
           "\"/>\n      <property name=\"library_version\" value=\"" + Xml(LibraryVersion()) + "\"/>\n    </properties>\n";
      x += s.cases + "  </testsuite>\n";
   }
   return x + "</testsuites>\n";
}

// Writes the verdict, the runs, the counts, then a table of failing rows and one of untestable
// rows, each left out when empty. Cells go through MdCell because a path or reason may hold
// characters that would break the table.
std::string MarkdownText(const TComparisonReport &r, const TReportLinks &links)
{
   const TReportCounts c = r.Counts();
   std::string m = std::string("## drawlist-compare: ") + (r.Status() ? "FAILED" : "PASSED") + "\n\n";
   m += "Reference " + MdCode(r.reference) + ", candidate";
   m += r.candidates.size() > 1 ? "s" : "";
   for (size_t i = 0; i < r.candidates.size(); ++i)
      m += std::string(i ? "," : "") + " " + MdCode(r.candidates[i]);
   m += ".\n\n" + CountsText(c) + ".\n";
   const auto failing = r.FailingWorstFirst();
   if (!failing.empty()) {
      m += "\n| histogram | candidate | verdict | why |\n|---|---|---|---|\n";
      for (const THistogramRow *row : failing) {
         const std::string link = PageLink(*row);
         const std::string name = MdCell(row->path);
         // The name becomes a link only when the row has a page and the summary can reach the
         // report; links.base leads from the summary's folder to the report's, so "report/" and
         // "h.html#pad2" give "report/h.html#pad2".
         m += "| " + (link.empty() || !links.linked ? name : "[" + name + "](" + MdTarget(links.base + link) + ")") +
              " | " + MdCell(CandidateLabel(r, *row)) + " | " + StatusName(row->status) + " | " + MdCell(row->Why()) +
              " |\n";
      }
   }
   // What could not be tested is named here too, though it fails only with --strict.
   std::vector<const THistogramRow *> untestable;
   for (const THistogramRow &row : r.rows)
      if (!row.failing && row.status == ERowStatus::kUntestable)
         untestable.push_back(&row);
   if (!untestable.empty()) {
      m += "\nNot testable (passing unless `--strict`):\n\n| histogram | candidate | why |\n|---|---|---|\n";
      for (const THistogramRow *row : untestable)
         m += "| " + MdCell(row->path) + " | " + MdCell(CandidateLabel(r, *row)) + " | " + MdCell(row->reason) + " |\n";
   }
   // A report without a folder gets no closing line; one that cannot be linked is named as plain
   // code with a note on where to look.
   if (!r.folder.empty() && links.linked)
      m += "\nThe whole report: [compare.html](" + MdTarget(links.base + "compare.html") + ").\n";
   else if (!r.folder.empty())
      m += "\nThe whole report: " + MdCode(links.where) + ", " + links.whereNote + ".\n";
   return m;
}

// Compares the paths as text, apart from asking for the working directory, so neither the folder
// nor the file has to exist yet. An empty report folder gives the default links.
TReportLinks ReportLinks(const std::string &reportFolder, const std::string &file)
{
   namespace fs = std::filesystem;
   TReportLinks l;
   if (reportFolder.empty())
      return l;
   const fs::path cwd = gSystem->WorkingDirectory();
   // Both paths must be absolute and normalized first: lexically_relative gives an empty path for
   // a mix of absolute and relative ones.
   auto absolute = [&](const std::string &p) { return (fs::path(p).is_absolute() ? fs::path(p) : cwd / p).lexically_normal(); };
   const fs::path report = absolute(reportFolder);
   const fs::path from = absolute(file).parent_path();
   // Links count from the folder of the summary file: report "out/report" with summary
   // "out/summary.md" gives "report", and with "sum/summary.md" it gives "../out/report", which is
   // not linked.
   const fs::path rel = report.lexically_relative(from);
   // Links that would climb out of the summary's folder lead through this
   // machine's folders: dead wherever the summary is read (a CI job's page).
   l.linked = !rel.empty() && *rel.begin() != "..";
   if (l.linked) {
      // A summary inside the report folder itself gives ".", which needs no prefix.
      l.base = rel == "." ? "" : rel.generic_string() + "/";
      return l;
   }
   const fs::path given = fs::path(reportFolder).lexically_normal();
   // An absolute folder is cut to its last name, so "/data/x/report" shows as
   // "report/compare.html"; a relative one is shown in full, as it was given.
   l.where = given.is_absolute() ? (report.filename() / "compare.html").generic_string()
                                 : (given / "compare.html").generic_string();
   l.whereNote = given.is_absolute() ? "on the machine that ran the comparison" : "in the folder the comparison ran in";
   return l;
}

} // namespace CompareRunsLib
