// The runs of a trend: each a ROOT file or root:// URL (a folder stands for
// the ROOT files in it), its run number and its label. Numbers come from a
// regular expression on the path (its first group, else its whole match;
// default: the last number of the file name) or from a list file's lines
// "PATH [NUMBER [LABEL]]". The runs are ordered by number; a number given
// twice is an error naming both paths.
#ifndef DRAWLIST_TRENDINPUTS_H
#define DRAWLIST_TRENDINPUTS_H

#include <string>
#include <vector>

namespace TrendLib {

struct TTrendRun {
   std::string location;
   long long number = 0;
   std::string label;
   bool numbered = false; ///< number given in a list file
};

/// The default regular expression: the last run of digits in the file name.
constexpr const char *kDefaultRunNumberRegex = "([0-9]+)[^0-9/]*$";

/// The lines of a list file: "PATH [NUMBER [LABEL...]]", "#" comments and
/// blank lines skipped. False, with `error` naming the line, for a bad number.
bool ParseRunList(const std::string &text, const std::string &source, std::vector<TTrendRun> &runs,
                  std::string &error);

/// Expands folder runs into their ROOT files (sorted), numbers every run not
/// yet numbered from `regex`, labels the unlabelled ("run 123"), and sorts by
/// number. False, with `error` said: no number in a path, a bad regular
/// expression, or one number for two paths.
bool NumberAndOrderRuns(std::vector<TTrendRun> &runs, const std::string &regex, std::string &error);

} // namespace TrendLib

#endif
