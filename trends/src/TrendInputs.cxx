/*
 * Turns the runs a user names into a list ordered by run number. ParseRunList reads them from
 * text, with an optional number and label; NumberAndOrderRuns then replaces folders by their
 * files, finds the numbers still lacking in the paths, and refuses duplicates.
 */
#include "../inc/TrendInputs.h"

#include "../../comparison/inc/RunInputs.h"

#include "TObjArray.h"
#include "TObjString.h"
#include "../../plotting/inc/HistSelection.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <sstream>

namespace TrendLib {

namespace {

bool ParseNumber(const std::string &text, long long &n)
{
   if (text.empty())
      return false;
   char *end = nullptr;
   errno = 0;
   n = std::strtoll(text.c_str(), &end, 10);
   return *end == '\0' && errno != ERANGE;
}

} // namespace

// Appends to the runs already there. "a.root 12 first try" gives the location a.root, number 12
// and label "first try"; blank lines and those starting with # are skipped but still counted for
// error messages.
bool ParseRunList(const std::string &text, const std::string &source, std::vector<TTrendRun> &runs,
                  std::string &error)
{
   std::istringstream in(text);
   std::string line;
   for (int number = 1; std::getline(in, line); ++number) {
      // Without this, the carriage return of a Windows line end could become the label.
      if (!line.empty() && line.back() == '\r')
         line.pop_back();
      std::istringstream words(line);
      TTrendRun run;
      if (!(words >> run.location) || run.location[0] == '#')
         continue;
      std::string n;
      if (words >> n) {
         if (!ParseNumber(n, run.number)) {
            error = source + ":" + std::to_string(number) + ": \"" + n + "\" is no run number";
            return false;
         }
         run.numbered = true;
         std::string rest;
         std::getline(words, rest);
         const size_t b = rest.find_first_not_of(" \t");
         run.label = b == std::string::npos ? "" : rest.substr(b);
      }
      runs.push_back(run);
   }
   return true;
}

// The caller's list is replaced only on success; until then the work is done on a copy.
bool NumberAndOrderRuns(std::vector<TTrendRun> &runs, const std::string &regex, std::string &error)
{
   std::vector<TTrendRun> files;
   for (const TTrendRun &r : runs) {
      bool folder = false;
      std::vector<CompareRunsLib::TRunFile> inside;
      // URLs are not looked up as folders.
      if (r.location.find("://") == std::string::npos && ListRunFiles(r.location, folder, inside, error) && folder) {
         for (const auto &f : inside) {
            TTrendRun one;
            one.location = f.location;
            files.push_back(one);
         }
         continue;
      }
      // A file that is absent stays a run: its row tells why it cannot be read.
      files.push_back(r);
   }
   DrawListLib::TPatternRegexp re(regex.c_str());
   if (!re.CompileNow()) {
      error = "--run-number: invalid regular expression \"" + regex + "\"";
      return false;
   }
   for (TTrendRun &r : files) {
      if (r.numbered)
         continue;
      TObjArray *groups = re.MatchS(r.location.c_str());
      const int n = groups ? groups->GetEntriesFast() : 0;
      // With a group in the expression its first group is taken, otherwise the whole match: both
      // "run(\d+)" and "\d+" find 12 in run12.root. The text is copied before the array holding it
      // is deleted.
      const std::string found = n > 1 ? static_cast<TObjString *>(groups->At(1))->GetString().Data()
                                : n == 1 ? static_cast<TObjString *>(groups->At(0))->GetString().Data() : "";
      delete groups;
      if (!ParseNumber(found, r.number)) {
         error = "no run number in " + r.location + " (the regular expression \"" + regex +
                 "\" finds none; give it with --run-number or in a --runs file)";
         return false;
      }
   }
   for (TTrendRun &r : files)
      if (r.label.empty())
         r.label = "run " + std::to_string(r.number);
   std::stable_sort(files.begin(), files.end(), [](const TTrendRun &a, const TTrendRun &b) { return a.number < b.number; });
   // After sorting, equal numbers are neighbours: 7, 3, 7 becomes 3, 7, 7, and one pass finds the
   // pair.
   for (size_t i = 1; i < files.size(); ++i)
      if (files[i].number == files[i - 1].number) {
         error = "run number " + std::to_string(files[i].number) + " is given twice: " + files[i - 1].location +
                 " and " + files[i].location;
         return false;
      }
   runs = files;
   return true;
}

} // namespace TrendLib
