// Which threshold a test takes for a histogram: the first rule of the
// thresholds file whose regular expression matches the histogram's path and
// that sets the test, else the default (--threshold TEST=VALUE, else the
// test's own).
//
// A thresholds file holds one rule a line: a regular expression (no blanks),
// then TEST=VALUE pairs separated by blanks; "#" starts a comment.
//   ^calib/      norm=0.02 maxrel=0.2
//   hPed$        ks=0.001
#ifndef DRAWLIST_THRESHOLDS_H
#define DRAWLIST_THRESHOLDS_H

#include "HistogramTests.h"

#include "../../plotting/inc/HistSelection.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CompareRunsLib {

class TThresholds {
public:
   TThresholds();
   /// "TEST=VALUE" sets a default; false with `error` said for anything else.
   bool SetDefault(const std::string &assignment, std::string &error);
   /// Adds the rules of a thresholds file's text; `source` names it in errors.
   bool AddRules(const std::string &text, const std::string &source, std::string &error);
   /// Reads and adds the rules of the file `path`.
   bool ReadFile(const std::string &path, std::string &error);

   Double_t For(ETest t, const std::string &path) const;

private:
   struct TRule {
      std::string pattern;
      std::shared_ptr<DrawListLib::TPatternRegexp> regexp;
      std::map<ETest, Double_t> values;
   };
   std::map<ETest, Double_t> fDefaults;
   std::vector<TRule> fRules;
};

/// One rule line of a thresholds file: its regular expression, compiled, and
/// the words after it; `where` ("SOURCE:LINE: ") starts its messages.
struct TRuleLine {
   std::string pattern;
   std::shared_ptr<DrawListLib::TPatternRegexp> regexp;
   std::vector<std::string> words;
   std::string where;
};

/// The rule lines of a thresholds file's text ("#" starts a comment, blank
/// lines are skipped), each handed to `take`, which judges its words; false
/// with `error` at the first bad line. The trends' band rules share the format.
bool ForEachRuleLine(const std::string &text, const std::string &source,
                     const std::function<bool(const TRuleLine &, std::string &)> &take, std::string &error);

/// The whole text of the thresholds file `path`.
bool ReadRulesText(const std::string &path, std::string &text, std::string &error);

/// Parses "TEST=VALUE": a known test and a finite number.
bool ParseAssignment(const std::string &text, ETest &t, Double_t &value, std::string &error);

} // namespace CompareRunsLib

#endif
