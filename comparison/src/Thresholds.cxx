/*
 * Keeps the threshold of each test: a default, and rules that override it for the paths their
 * regular expression matches. Rule text is split by ForEachRuleLine, which hands each line to a
 * callback; AddRules turns its words into values through ParseAssignment, and For looks them up.
 * Failures come back as false with a message in error.
 */
#include "../inc/Thresholds.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace CompareRunsLib {

// On failure t and value may already be overwritten, so the callers pass locals and store them
// only after true.
bool ParseAssignment(const std::string &text, ETest &t, Double_t &value, std::string &error)
{
   const size_t eq = text.find('=');
   if (eq == std::string::npos) {
      error = "\"" + text + "\" is no TEST=VALUE";
      return false;
   }
   const std::string name = text.substr(0, eq), number = text.substr(eq + 1);
   if (!TestByName(name, t)) {
      error = "unknown test \"" + name + "\" (tests: ks, chi2, exact, maxrel, norm)";
      return false;
   }
   char *end = nullptr;
   // strtod sets errno on a range error but never clears it.
   errno = 0;
   value = number.empty() ? 0 : std::strtod(number.c_str(), &end);
   // The empty check comes first because end is still null then. The others refuse "0.1x" (text
   // left over), "1e400" (out of range), and "nan" and "inf", which strtod accepts.
   if (number.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value) || value < 0) {
      error = "threshold \"" + number + "\" of " + name + " is no number of 0 or more";
      return false;
   }
   return true;
}

TThresholds::TThresholds()
{
   // For reads the defaults with at(), which throws for a test without an entry.
   for (ETest t : kAllTests)
      fDefaults[t] = DefaultThreshold(t);
}

bool TThresholds::SetDefault(const std::string &assignment, std::string &error)
{
   ETest t;
   Double_t v;
   if (!ParseAssignment(assignment, t, v, error))
      return false;
   fDefaults[t] = v;
   return true;
}

bool ForEachRuleLine(const std::string &text, const std::string &source,
                     const std::function<bool(const TRuleLine &, std::string &)> &take, std::string &error)
{
   std::istringstream in(text);
   std::string line;
   // Blank and comment lines are counted too, so the number in a message is the line's place in
   // the text.
   for (int number = 1; std::getline(in, line); ++number) {
      const size_t hash = line.find('#');
      // A '#' starts a comment anywhere in the line, so a pattern can't contain one.
      if (hash != std::string::npos)
         line.erase(hash);
      std::istringstream words(line);
      TRuleLine rule;
      if (!(words >> rule.pattern))
         continue;
      rule.where = source + ":" + std::to_string(number) + ": ";
      rule.regexp = std::make_shared<DrawListLib::TPatternRegexp>(rule.pattern.c_str());
      // Compiled while reading, so that a bad expression is reported with its line.
      if (!rule.regexp->CompileNow()) {
         error = rule.where + "invalid regular expression \"" + rule.pattern + "\"";
         return false;
      }
      for (std::string word; words >> word;)
         rule.words.push_back(word);
      if (!take(rule, error))
         return false;
   }
   return true;
}

bool ReadRulesText(const std::string &path, std::string &text, std::string &error)
{
   std::ifstream in(path);
   if (!in) {
      error = "cannot read the thresholds file " + path;
      return false;
   }
   std::stringstream ss;
   // An empty file gives empty text and still counts as read.
   ss << in.rdbuf();
   text = ss.str();
   return true;
}

bool TThresholds::AddRules(const std::string &text, const std::string &source, std::string &error)
{
   return ForEachRuleLine(text, source, [this](const TRuleLine &line, std::string &err) {
      TRule rule{line.pattern, line.regexp, {}};
      for (const std::string &assignment : line.words) {
         ETest t;
         Double_t v;
         if (!ParseAssignment(assignment, t, v, err)) {
            err = line.where + err;
            return false;
         }
         // A test named twice on one line keeps the last value: "ks=0.1 ks=0.2" stores 0.2.
         rule.values[t] = v;
      }
      if (rule.values.empty()) {
         err = line.where + "a rule needs at least one TEST=VALUE after its regular expression";
         return false;
      }
      fRules.push_back(rule);
      return true;
   }, error);
}

bool TThresholds::ReadFile(const std::string &path, std::string &error)
{
   std::string text;
   return ReadRulesText(path, text, error) && AddRules(text, path, error);
}

// The first matching rule that names the test wins, so order matters. With "tpc.* ks=0.05" before
// ".* ks=0.1 norm=0.2", the path "tpc/h" gets 0.05 for ks, but 0.2 for norm because the first rule
// has none.
Double_t TThresholds::For(ETest t, const std::string &path) const
{
   const TString p(path.c_str());
   for (const TRule &rule : fRules) {
      auto v = rule.values.find(t);
      if (v != rule.values.end() && rule.regexp->MatchB(p))
         return v->second;
   }
   return fDefaults.at(t);
}

} // namespace CompareRunsLib
