/*
 * Turns a settled table into text for the console, JSON, CSV, JUnit and Markdown, and returns it
 * without touching a file. The writers share the table's counts, status and worst-first failures,
 * so their verdicts agree. Num gives the text formats one way of printing numbers, while JSON
 * keeps the full value. Each format has its own helper for characters or numbers it cannot hold as
 * they are.
 */
#include "../inc/TrendWriters.h"

#include "TString.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>

namespace TrendLib {

namespace {

// JSON has no NaN or infinity, so both become null; a band open at the top is written as [0.05,
// null].
nlohmann::ordered_json JNum(double v)
{
   return std::isfinite(v) ? nlohmann::ordered_json(v) : nlohmann::ordered_json(nullptr);
}

// A field is quoted only if it holds a comma, a quote or a line break, and quotes inside are
// doubled: a"b becomes "a""b".
std::string Csv(const std::string &s)
{
   if (s.find_first_of(",\"\n\r") == std::string::npos)
      return s;
   std::string out = "\"";
   for (char c : s)
      out += c == '"' ? std::string("\"\"") : std::string(1, c);
   return out + "\"";
}

std::string Xml(const std::string &s)
{
   std::string out;
   // As unsigned char, the bytes of UTF-8 text are 0x80 and above and pass through; as a signed
   // char they could be negative and count as control characters.
   for (unsigned char c : s) {
      switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      // XML 1.0 does not allow most control characters, even escaped, so they become a question
      // mark. Tabs and line breaks are replaced as well.
      default: out += (c < 0x20) ? '?' : char(c);
      }
   }
   return out;
}

// A backtick would end the code span, and a pipe or a line break would break the table row, so
// they are replaced: a|b is shown as a b.
std::string MdCode(const std::string &s)
{
   std::string out = "`";
   for (char c : s)
      out += c == '`' ? '\'' : (c == '\n' || c == '\r' || c == '|') ? ' ' : c;
   return out + "`";
}

// An open side prints as an infinity, as in [0.05, inf].
std::string BandText(const TBand &b)
{
   return b.defined ? "[" + Num(b.low) + ", " + Num(b.high) + "]" : "no band";
}

std::string FailureLine(const TTrendTable &t, const TFailure &f)
{
   // f.run is a position in t.runs; the number that people know the run by comes from the run
   // itself.
   const TTrendRun &run = t.runs[f.run];
   return "FAIL " + f.series->path + " " + f.series->quantity + " run " + std::to_string(run.number) + " (" +
          run.label + "): " + Num(f.series->value[f.run]) + " +- " + Num(f.series->error[f.run]) + " outside " +
          BandText(f.series->band);
}

std::string CountsLine(const TTrendTable &t)
{
   const TTrendCounts c = t.Counts();
   return TString::Format("trend %s: %d runs (%d unreadable), %d histograms, %d quantities, %d points: %d failing, "
                          "%d missing, %d NaN",
                          t.Status() ? "FAILED" : "PASSED", c.runs, c.unreadable, c.histograms, c.series, c.points,
                          c.failing, c.missing, c.nan)
      .Data();
}

} // namespace

// Six significant digits, so 1234567 prints as 1.23457e+06. NaN is handled apart because printf
// may put a sign before it.
std::string Num(double v)
{
   if (std::isnan(v))
      return "nan";
   return TString::Format("%.6g", v).Data();
}

// Unreadable runs come first, then the failures from the worst down, and the counts last, where
// they stay in view at the end of a log.
std::string TrendConsoleText(const TTrendTable &t)
{
   std::string s;
   for (size_t r = 0; r < t.runs.size(); ++r)
      if (!t.runErrors[r].empty())
         s += "UNREADABLE run " + std::to_string(t.runs[r].number) + " (" + t.runs[r].location + "): " +
              t.runErrors[r] + "\n";
   for (const TFailure &f : t.FailuresWorstFirst())
      s += FailureLine(t, f) + "\n";
   return s + CountsLine(t) + "\n";
}

std::string TrendJsonText(const TTrendTable &t)
{
   nlohmann::ordered_json j;
   const TTrendCounts c = t.Counts();
   j["status"] = t.Status();
   // Guards the look-up for a table without runs, where the reference index points at nothing.
   j["reference"] = t.runs.empty() ? "" : t.runs[t.reference].location;
   j["k"] = t.k;
   j["counts"] = {{"runs", c.runs},       {"unreadable", c.unreadable}, {"histograms", c.histograms},
                  {"quantities", c.series}, {"points", c.points},       {"failing", c.failing},
                  {"missing", c.missing}, {"nan", c.nan}};
   auto runs = nlohmann::ordered_json::array();
   for (size_t r = 0; r < t.runs.size(); ++r) {
      nlohmann::ordered_json jr = {{"number", t.runs[r].number}, {"label", t.runs[r].label}, {"location", t.runs[r].location}};
      // The key is present only for an unreadable run, so its absence means that the run was read.
      if (!t.runErrors[r].empty())
         jr["error"] = t.runErrors[r];
      runs.push_back(jr);
   }
   j["runs"] = runs;
   auto series = nlohmann::ordered_json::array();
   for (const TSeries &s : t.series) {
      nlohmann::ordered_json js = {{"histogram", s.path}, {"quantity", s.quantity}};
      // Two numbers or nulls in braces make a JSON array; the library makes an object only from
      // pairs that start with a string.
      js["band"] = s.band.defined ? nlohmann::ordered_json{JNum(s.band.low), JNum(s.band.high)} : nlohmann::ordered_json(nullptr);
      js["band_from"] = s.band.fromRule ? "thresholds" : "median-mad";
      auto values = nlohmann::ordered_json::array(), errors = nlohmann::ordered_json::array(),
           points = nlohmann::ordered_json::array();
      // The three arrays run parallel to "runs": element r belongs to the run at position r, with
      // null where it has no value.
      for (size_t r = 0; r < s.value.size(); ++r) {
         values.push_back(JNum(s.value[r]));
         errors.push_back(JNum(s.error[r]));
         points.push_back(PointName(s.point[r]));
      }
      js["values"] = values;
      js["errors"] = errors;
      js["points"] = points;
      series.push_back(js);
   }
   j["series"] = series;
   auto failing = nlohmann::ordered_json::array();
   // Repeats points already in "series", but in order of badness and with the run's number instead
   // of its position.
   for (const TFailure &f : t.FailuresWorstFirst())
      failing.push_back({{"histogram", f.series->path}, {"quantity", f.series->quantity},
                         {"run", t.runs[f.run].number}, {"value", JNum(f.series->value[f.run])},
                         {"badness", JNum(f.badness)}});
   j["failing"] = failing;
   return j.dump(1) + "\n";
}

std::string TrendCsvText(const TTrendTable &t)
{
   std::string s = "run,label,location,histogram,quantity,value,error,low,high,verdict,reason\n";
   for (size_t r = 0; r < t.runs.size(); ++r) {
      const std::string head = std::to_string(t.runs[r].number) + "," + Csv(t.runs[r].label) + "," +
                               Csv(t.runs[r].location) + ",";
      if (!t.runErrors[r].empty()) {
         // The row must fill the header's eleven columns. head ends after location, the six commas
         // leave histogram to high empty, and the verdict lands in the tenth column.
         s += head + ",,,,,,unreadable," + Csv(t.runErrors[r]) + "\n";
         continue;
      }
      for (const TSeries &x : t.series) {
         s += head + Csv(x.path) + "," + Csv(x.quantity) + "," + Num(x.value[r]) + "," + Num(x.error[r]) + ",";
         // Without a band the single comma stands for two empty fields, low and high. The comma
         // after the verdict leaves the reason empty, which only unreadable runs fill.
         s += (x.band.defined ? Num(x.band.low) + "," + Num(x.band.high) : std::string(",")) + "," +
              PointName(x.point[r]) + ",\n";
      }
   }
   return s;
}

// A test case is a series, not a point, and an unreadable run adds one of its own. Three series
// with one failing, plus two unreadable runs, give 5 tests and 3 failures.
std::string TrendJunitText(const TTrendTable &t)
{
   const TTrendCounts c = t.Counts();
   std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
   int failingSeries = 0;
   for (const TSeries &x : t.series)
      failingSeries += x.failing > 0;
   s += TString::Format("<testsuites name=\"drawlist-trend\" tests=\"%d\" failures=\"%d\">\n", c.series + c.unreadable,
                        failingSeries + c.unreadable)
           .Data();
   std::map<std::string, std::vector<const TSeries *>> byHist;
   // The suites follow the table's order; byHist is used only for looking up, since a map would
   // sort them by path.
   std::vector<std::string> order = t.Histograms();
   for (const TSeries &x : t.series)
      byHist[x.path].push_back(&x);
   for (size_t r = 0; r < t.runs.size(); ++r)
      if (!t.runErrors[r].empty())
         s += "  <testsuite name=\"unreadable runs\"><testcase name=\"run " + std::to_string(t.runs[r].number) +
              "\"><failure message=\"" + Xml(t.runErrors[r]) + "\"/></testcase></testsuite>\n";
   for (const std::string &h : order) {
      int fails = 0;
      for (const TSeries *x : byHist[h])
         fails += x->failing > 0;
      s += "  <testsuite name=\"" + Xml(h) + "\" tests=\"" + std::to_string(byHist[h].size()) + "\" failures=\"" +
           std::to_string(fails) + "\">\n";
      for (const TSeries *x : byHist[h]) {
         s += "    <testcase classname=\"" + Xml(h) + "\" name=\"" + Xml(x->quantity) + "\"";
         if (!x->failing) {
            // A series without a band was never judged, so it is reported as skipped rather than
            // passed.
            s += x->band.defined ? "/>\n" : "><skipped message=\"no band\"/></testcase>\n";
            continue;
         }
         // All failing runs of a series share one message, such as "run 412 5.2; run 415 5.4
         // outside [4, 5]".
         std::string msg;
         for (size_t r = 0; r < x->point.size(); ++r)
            if (x->point[r] == EPoint::kFail)
               msg += (msg.empty() ? "" : "; ") + std::string("run ") + std::to_string(t.runs[r].number) + " " +
                      Num(x->value[r]);
         s += "><failure message=\"" + Xml(msg + " outside " + BandText(x->band)) + "\"/></testcase>\n";
      }
      s += "  </testsuite>\n";
   }
   return s + "</testsuites>\n";
}

std::string TrendMarkdownText(const TTrendTable &t)
{
   std::string s = "## Trend of " + std::to_string(t.runs.size()) + " runs: " + (t.Status() ? "FAILED" : "PASSED") +
                   "\n\n" + CountsLine(t) + "\n\n";
   const auto failures = t.FailuresWorstFirst();
   // The table header is written only if there are rows to follow it.
   if (!failures.empty()) {
      s += "| histogram | quantity | run | value | band |\n|---|---|---|---|---|\n";
      for (const TFailure &f : failures)
         s += "| " + MdCode(f.series->path) + " | " + f.series->quantity + " | " +
              std::to_string(t.runs[f.run].number) + " | " + Num(f.series->value[f.run]) + " | " +
              BandText(f.series->band) + " |\n";
   }
   // The leading line break leaves a blank line after the table, or Markdown would take the list
   // item for another row.
   for (size_t r = 0; r < t.runs.size(); ++r)
      if (!t.runErrors[r].empty())
         s += "\n- unreadable run " + std::to_string(t.runs[r].number) + " " + MdCode(t.runs[r].location) + ": " +
              t.runErrors[r] + "\n";
   return s;
}

} // namespace TrendLib
