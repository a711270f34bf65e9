/*
 * Turns option words into the settings of a TCompareOptions, and answers which histogram paths
 * those settings select. SplitOptionWords and SplitCandidates cut one text into words or runs;
 * ParseCompareOptions takes words already split and applies them from left to right. Parsing stops
 * at the first bad word with a message in the caller's error string, and what earlier words set
 * stays set.
 */
#include "../inc/CompareOptions.h"

#include <cstdlib>

namespace CompareRunsLib {

namespace {

// Compiles the expression before storing it, so a bad one is reported with its option's name and
// never reaches the lists Selected matches with. Repeated options add to the list.
bool AddRegexp(const std::string &option, const std::string &text, std::vector<std::shared_ptr<DrawListLib::TPatternRegexp>> &to,
               std::string &error)
{
   auto re = std::make_shared<DrawListLib::TPatternRegexp>(text.c_str());
   if (!re->CompileNow()) {
      error = option + ": invalid regular expression \"" + text + "\"";
      return false;
   }
   to.push_back(re);
   return true;
}

// Replaces the whole list, so a second --tests overrides the first. Tests keep the order they are
// named in, and a repeated name counts once: "ks,chi2,ks" gives ks, chi2.
bool ParseTests(const std::string &list, std::vector<ETest> &tests, std::string &error)
{
   tests.clear();
   size_t b = 0;
   // The bound is inclusive so that the name after the last comma is looked up too, even an empty
   // one. For "ks,chi2" (7 characters) b goes 0, 3, 8: the missing comma makes e the length 7, and
   // b = 8 ends the loop.
   while (b <= list.size()) {
      const size_t e = std::min(list.find(',', b), list.size());
      const std::string name = list.substr(b, e - b);
      ETest t;
      if (!TestByName(name, t)) {
         error = "--tests: unknown test \"" + name + "\" (tests: ks, chi2, exact, maxrel, norm)";
         return false;
      }
      bool seen = false;
      for (ETest s : tests)
         seen = seen || s == t;
      if (!seen)
         tests.push_back(t);
      b = e + 1;
   }
   return true;
}

} // namespace

bool TCompareOptions::Selected(const std::string &path) const
{
   const TString p(path.c_str());
   // With no --select every path starts as selected; otherwise one matching expression is enough.
   // Excludes come afterwards and can only take away, so a path matching both lists is left out.
   bool in = select.empty();
   for (auto &re : select)
      in = in || re->MatchB(p);
   for (auto &re : exclude)
      in = in && !re->MatchB(p);
   return in;
}

std::vector<std::string> SplitOptionWords(const std::string &text)
{
   std::vector<std::string> words;
   // A line end anywhere switches to one word per line, where blanks and quotes are ordinary
   // characters and empty lines are dropped. Without one, the text is split at blanks and tabs,
   // much as a shell would.
   if (text.find('\n') != std::string::npos) {
      size_t b = 0;
      while (b < text.size()) {
         size_t e = text.find('\n', b);
         if (e == std::string::npos)
            e = text.size();
         if (e > b)
            words.push_back(text.substr(b, e - b));
         b = e + 1;
      }
      return words;
   }
   std::string word;
   // Tells an empty quoted word from no word at all: '' gives an empty word, while a run of blanks
   // gives none. Quotes may also open inside a word, so --out="my dir" becomes --out=my dir. There
   // is no backslash escape, and an unclosed quote runs to the end of the text.
   bool inWord = false;
   char quote = 0;
   for (char c : text) {
      if (quote) {
         if (c == quote)
            quote = 0;
         else
            word += c;
      } else if (c == '\'' || c == '"') {
         quote = c;
         inWord = true;
      } else if (c == ' ' || c == '\t') {
         if (inWord)
            words.push_back(word);
         word.clear();
         inWord = false;
      } else {
         word += c;
         inWord = true;
      }
   }
   if (inWord)
      words.push_back(word);
   return words;
}

std::vector<std::string> SplitCandidates(const std::string &text)
{
   // Lines when there are several: a path may hold a ';'.
   const char separator = text.find('\n') != std::string::npos ? '\n' : ';';
   std::vector<std::string> out;
   std::string cur;
   // The separator added at the end flushes the last run through the same branch as the others.
   // Empty pieces are skipped, so "a.root;;b.root" gives two runs.
   for (char c : text + separator) {
      if (c == separator) {
         if (!cur.empty())
            out.push_back(cur);
         cur.clear();
      } else {
         cur += c;
      }
   }
   return out;
}

// Expects options only: a run's path among the words ends as an unknown option. For options with
// one value the last one given wins.
bool ParseCompareOptions(const std::vector<std::string> &words, TCompareOptions &o, std::string &error)
{
   for (size_t i = 0; i < words.size(); ++i) {
      std::string w = words[i], value;
      bool hasValue = false;
      const size_t eq = w.find('=');
      // Only the first "=" splits, so --threshold=ks=0.001 leaves "ks=0.001" as the value. Short
      // options are not split: -j takes its number from the next word.
      if (w.compare(0, 2, "--") == 0 && eq != std::string::npos) {
         value = w.substr(eq + 1);
         w = w.substr(0, eq);
         hasValue = true;
      }
      // Takes the value after "=", or else consumes the next word by advancing the loop's index,
      // whatever that word begins with. Call it at most once per option, or a second word is
      // swallowed.
      auto needValue = [&](std::string &v) {
         if (hasValue) {
            v = value;
            return true;
         }
         if (i + 1 >= words.size()) {
            error = w + " needs a value";
            return false;
         }
         v = words[++i];
         return true;
      };
      std::string v;
      if (w == "--allow-missing" || w == "--strict" || w == "--no-pages" || w == "--quiet" ||
          w == "--annotations") {
         if (hasValue) {
            error = w + " takes no value";
            return false;
         }
         // The last branch assigns through a reference to the chosen flag: true for --strict and
         // --allow-missing, false for --no-pages, which switches pages off.
         if (w == "--quiet")
            o.quiet = true;
         else if (w == "--annotations")
            o.annotations = true;
         else
            (w == "--strict" ? o.strict : w == "--allow-missing" ? o.allowMissing : o.pages) = w != "--no-pages";
      } else if (w == "--select" || w == "--exclude") {
         if (!needValue(v) || !AddRegexp(w, v, w == "--select" ? o.select : o.exclude, error))
            return false;
      } else if (w == "--tests") {
         if (!needValue(v) || !ParseTests(v, o.tests, error))
            return false;
      } else if (w == "--threshold") {
         if (!needValue(v))
            return false;
         if (!o.thresholds.SetDefault(v, error)) {
            error = "--threshold: " + error;
            return false;
         }
      } else if (w == "--thresholds") {
         // The file's rules go before the --threshold defaults when a threshold is looked up,
         // whichever option came first.
         if (!needValue(v) || !o.thresholds.ReadFile(v, error))
            return false;
      } else if (w == "--out" || w == "--json" || w == "--junit" || w == "--markdown") {
         if (!needValue(v))
            return false;
         // Reached by "--out=" or by an empty next word, which needValue both accepts.
         if (v.empty()) {
            error = w + " needs a file name";
            return false;
         }
         (w == "--out" ? o.out : w == "--json" ? o.json : w == "--junit" ? o.junit : o.markdown) = v;
      } else if (w == "--timeout") {
         if (!needValue(v))
            return false;
         char *end = nullptr;
         const long n = std::strtol(v.c_str(), &end, 10);
         // The empty check is needed because strtol stops at once on "" and *end is then the
         // terminator, as after a full number. "30s" fails on *end, and a number too large for
         // long comes back as the type's limit, outside the range. The bounds also make the cast
         // to int lossless.
         if (v.empty() || *end || n < 1 || n > 86400) {
            error = "--timeout: \"" + v + "\" is no number of seconds (1 to 86400)";
            return false;
         }
         o.timeout = int(n);
      } else if (w == "-j" || w == "--jobs") {
         if (!needValue(v))
            return false;
         char *end = nullptr;
         const long n = std::strtol(v.c_str(), &end, 10);
         // Unlike the timeout, 0 is accepted here.
         if (v.empty() || *end || n < 0 || n > 4096) {
            error = w + ": \"" + v + "\" is no number of workers";
            return false;
         }
         o.workers = int(n);
      } else {
         error = "unknown option \"" + words[i] + "\" (see --help)";
         return false;
      }
   }
   return true;
}

const char *CompareUsage()
{
   // The text is kept exactly as laid out, line breaks and columns included. Its test names,
   // defaults and limits are typed by hand, so a change to the parser's options, its test list or
   // the timeout's range has to be repeated here.
   return R"(usage: drawlist-compare REFERENCE CANDIDATE [CANDIDATE ...] [options]

Compares every histogram of the candidate runs with the reference's of the
same path (calib/hPed: folders inside the file, then the name). A run is a
ROOT file, a root:// URL of one, or a local folder; folders are compared file
by file, matched by their paths relative to the folder (the histogram's path
is then "sub/run.root:calib/hPed").

Writes a report into --out: comparison pages per folder of histograms, at
most 100 pads a page (overlays, ratio views, captions), compare.html (every histogram, worst
first) and index.html. Exit status: 0 when every tested histogram passes,
1 when one fails, 2 on an error (unreadable file, nothing in common, bad
option).

options:
  --out DIR               the report's folder (default: a new folder here,
                          named after the runs)
  --select REGEX          compare only the paths that match (repeatable)
  --exclude REGEX         leave out the paths that match (repeatable)
  --tests LIST            tests to run, comma separated (default ks,chi2,norm):
                            ks      Kolmogorov probability, fails below
                            chi2    chi2 probability, fails below
                            exact   number of cells that differ, fails above
                            maxrel  largest relative deviation of a bin, fails above
                            norm    relative deviation of the integral, fails above
  --threshold TEST=VALUE  the threshold of a test (defaults: ks=0.01
                          chi2=0.01 exact=0 maxrel=0.1 norm=0.05)
  --thresholds FILE       per-histogram thresholds: lines "REGEX TEST=VALUE ...";
                          for each test the first matching line that sets it wins
  --allow-missing         histograms on one side only do not fail
  --strict                histograms that cannot be tested fail
  --json FILE             results per histogram and test, for machines
  --junit FILE            one JUnit test case per histogram
  --markdown FILE         a short summary for a CI job's page
  --no-pages              no pictures and pages, only the results
  --annotations           a GitHub Actions "::error" line per failing histogram
                          (on by itself when GITHUB_ACTIONS is "true")
  --quiet                 no progress lines on the standard error
  -j, --jobs N            worker processes for the pictures (default: one per core)
  --timeout SECONDS       the longest wait for a root:// file's server, at
                          connection and per request (default 30, unless set
                          by XRD_REQUESTTIMEOUT, XRD_CONNECTIONWINDOW, ... or
                          ROOT's NetXNG.* settings)
  --pairs FILE            compare the pairs of FILE, "REFERENCE CANDIDATE" a line,
                          each pair's results into --out as pair-N.json (no pages)
  --scheduler tcp://HOST:PORT
                          with --pairs: one task per pair on that Dask cluster
  -h, --help              this text
)";
}

} // namespace CompareRunsLib
