/*
 * Parses the command line's options into a TTrendOptions and holds the help text.
 * ParseTrendOptions walks the words once, left to right, and a local helper fetches an option's
 * value from either "--name=value" or the next word. It stops at the first error with a message,
 * leaving what it had already set in place. The options that shape a run's summary are also kept
 * as words, beside their parsed form.
 */
#include "../inc/TrendOptions.h"

#include "../../plotting/inc/HistSelection.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace TrendLib {

// The words must hold options alone: a bare run path, or --help, ends in the unknown option error.
bool ParseTrendOptions(const std::vector<std::string> &words, TTrendOptions &o, std::string &error)
{
   for (size_t i = 0; i < words.size(); ++i) {
      std::string w = words[i], value;
      bool hasValue = false;
      const size_t eq = w.find('=');
      // Split at the first equals sign, so "--select=a=b" has the value "a=b". The short -j is not
      // split and takes its value from the next word.
      if (w.compare(0, 2, "--") == 0 && eq != std::string::npos) {
         value = w.substr(eq + 1);
         w = w.substr(0, eq);
         hasValue = true;
      }
      std::string v;
      // Advances i when the value is the next word, so it may be called once per option at most.
      // That word is taken even if it starts with a dash.
      auto needValue = [&]() {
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
      if (w == "--no-pages") {
         o.pages = false;
      } else if (w == "--select" || w == "--exclude") {
         if (!needValue())
            return false;
         // Compiled here so that a bad expression is reported with its option, before any run is
         // read.
         auto re = std::make_shared<DrawListLib::TPatternRegexp>(v.c_str());
         if (!re->CompileNow()) {
            error = w + ": invalid regular expression \"" + v + "\"";
            return false;
         }
         (w == "--select" ? o.summary.select : o.summary.exclude).push_back(re);
         (w == "--select" ? o.summary.selectText : o.summary.excludeText).push_back(v);
         // Stored as two words even when given as one with an equals sign; this parser reads both
         // forms alike.
         o.summaryWords.push_back(w);
         o.summaryWords.push_back(v);
      } else if (w == "--tests") {
         if (!needValue())
            return false;
         // A later --tests replaces the earlier list, the defaults included, while --select and
         // --exclude add up. An empty value leaves no tests.
         o.summary.tests.clear();
         size_t b = 0;
         while (!v.empty() && b <= v.size()) {
            // For "ks,chi2" e is 2 and then 7, the length, and b = 8 ends the loop. After a
            // trailing comma b equals the length, so the empty name is still looked up.
            const size_t e = std::min(v.find(',', b), v.size());
            CompareRunsLib::ETest t;
            if (!CompareRunsLib::TestByName(v.substr(b, e - b), t)) {
               error = "--tests: unknown test \"" + v.substr(b, e - b) + "\" (tests: ks, chi2, exact, maxrel, norm)";
               return false;
            }
            bool seen = false;
            for (auto s : o.summary.tests)
               seen = seen || s == t;
            // A test named twice is kept once, at its first place, as each test adds a quantity
            // under its own name.
            if (!seen)
               o.summary.tests.push_back(t);
            b = e + 1;
         }
         o.summaryWords.push_back(w);
         o.summaryWords.push_back(v);
      } else if (w == "--k") {
         if (!needValue())
            return false;
         char *end = nullptr;
         errno = 0;
         o.k = std::strtod(v.c_str(), &end);
         // strtod also accepts "inf" and "nan", which isfinite turns down; the comparison with 0
         // alone would let both pass.
         if (v.empty() || *end || errno == ERANGE || !std::isfinite(o.k) || o.k <= 0) {
            error = "--k: \"" + v + "\" is no number above 0";
            return false;
         }
      } else if (w == "--thresholds") {
         // The value is fetched first; the file is read only when there is one. Both steps set the
         // error themselves.
         if (!needValue() || !o.rules.ReadFile(v, error))
            return false;
      } else if (w == "-j" || w == "--jobs") {
         if (!needValue())
            return false;
         char *end = nullptr;
         const long n = std::strtol(v.c_str(), &end, 10);
         // Zero is accepted. A number too large for long comes back as the largest long, so the
         // upper limit catches it without a look at errno.
         if (v.empty() || *end || n < 0 || n > 4096) {
            error = w + ": \"" + v + "\" is no number of processes";
            return false;
         }
         o.jobs = int(n);
      } else if (w == "--runs" || w == "--run-number" || w == "--reference" || w == "--scheduler" || w == "--out" ||
                 w == "--json" || w == "--csv" || w == "--junit" || w == "--markdown") {
         if (!needValue())
            return false;
         // "--out=" and its like are refused, unlike an empty --tests, which has a meaning.
         if (v.empty()) {
            error = w + " needs a value";
            return false;
         }
         (w == "--runs" ? o.runsFile : w == "--run-number" ? o.runNumberRegex : w == "--reference" ? o.reference
          : w == "--scheduler" ? o.scheduler : w == "--out" ? o.out : w == "--json" ? o.json
          : w == "--csv" ? o.csv : w == "--junit" ? o.junit : o.markdown) = v;
      } else {
         error = "unknown option \"" + words[i] + "\" (see --help)";
         return false;
      }
   }
   return true;
}

// A fixed text, not built from the parser: a new option, default or test name has to be written
// here as well.
const char *TrendUsage()
{
   return R"(usage: drawlist-trend RUN [RUN ...] [options]

Trends every histogram over runs: per run its entries, integral (flow bins
included), mean and RMS per axis with their errors, the parameters of its
first stored function, and the metrics of the comparison tests against the
reference run. A run is a ROOT file, a root:// URL or a folder of ROOT files.
Runs are ordered by run number. Each quantity gets a band; a run outside it
fails that histogram's quantity.

Exit status: 0 when no run leaves a band, 1 when one does or a run cannot be
read, 2 on an error (bad option, a run number given twice, no run).

options:
  --runs FILE             runs from a file, a line each: PATH [NUMBER [LABEL]]
  --run-number REGEX      the run number in a path: the regular expression's
                          first group (default: the last number of the file name)
  --reference RUN         the run the tests compare with: its path or number
                          (default: the first run)
  --select REGEX          trend only the histograms whose path matches (repeatable)
  --exclude REGEX         leave out the paths that match (repeatable)
  --tests LIST            tests against the reference, comma separated
                          (default ks,chi2,norm; also exact, maxrel)
  --k K                   band of median +- K * 1.4826 * MAD (default 5)
  --thresholds FILE       bands from lines "REGEX QUANTITY=LOW:HIGH ...",
                          e.g. "^trk/ mean=-0.1:0.1 ks=0.01:"; for each quantity
                          the first matching line that sets it wins
  --out DIR               the folder of pages and of the runs' kept summaries
                          (default ./drawlist-trend); a run already summarised
                          there and not changed since is not read again
  --json FILE, --csv FILE, --junit FILE, --markdown FILE
                          the results for machines, from the same table
  --no-pages              no pages, only the results
  -j, --jobs N            processes that summarise runs (default: one per core)
  --scheduler tcp://HOST:PORT
                          summarise the runs on a Dask cluster instead
  -h, --help              this text
)";
}

} // namespace TrendLib
