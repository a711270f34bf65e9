/*
 * Holds the threshold of each test, with defaults that rules can override for histogram paths
 * matching a regular expression. Rules come as text, one per line: a pattern followed by
 * TEST=VALUE words, with # starting a comment. Lookups go through the rules in the order added and
 * fall back to the default.
 */
#include "../inc/Thresholds.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace CompareRunsLib {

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
   errno = 0;
   value = number.empty() ? 0 : std::strtod(number.c_str(), &end);
   // The empty case is tested first because end is then still null. Trailing text as in "0.05x",
   // values out of range, infinities, NaN and negative numbers are all refused.
   if (number.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value) || value < 0) {
      error = "threshold \"" + number + "\" of " + name + " is no number of 0 or more";
      return false;
   }
   return true;
}

TThresholds::TThresholds()
{
   for (ETest t : kAllTests)
      fDefaults[t] = DefaultThreshold(t);
}

bool TThresholds::SetDefault(const std::string &assignment, std::string &error)
{
   ETest t;
   Double_t v;
   if (!ParseAssignment(assignment, t, v, error))
      return false;
   // Reached only with a valid value, so a bad assignment leaves the old default.
   fDefaults[t] = v;
   return true;
}

bool TThresholds::AddRules(const std::string &text, const std::string &source, std::string &error)
{
   std::istringstream in(text);
   std::string line;
   for (int number = 1; std::getline(in, line); ++number) {
      const size_t hash = line.find('#');
      // The cut applies anywhere in the line, so a pattern cannot contain #. Nor can it contain
      // blanks, which separate the words.
      if (hash != std::string::npos)
         line.erase(hash);
      std::istringstream words(line);
      TRule rule;
      if (!(words >> rule.pattern))
         continue;
      const std::string where = source + ":" + std::to_string(number) + ": ";
      rule.regexp = std::make_shared<DrawListLib::TPatternRegexp>(rule.pattern.c_str());
      if (!rule.regexp->CompileNow()) {
         error = where + "invalid regular expression \"" + rule.pattern + "\"";
         return false;
      }
      std::string assignment;
      while (words >> assignment) {
         ETest t;
         Double_t v;
         if (!ParseAssignment(assignment, t, v, error)) {
            error = where + error;
            return false;
         }
         // If a test is repeated on a line, its last value counts.
         rule.values[t] = v;
      }
      if (rule.values.empty()) {
         error = where + "a rule needs at least one TEST=VALUE after its regular expression";
         return false;
      }
      fRules.push_back(rule);
   }
   return true;
}

bool TThresholds::ReadFile(const std::string &path, std::string &error)
{
   std::ifstream in(path);
   if (!in) {
      error = "cannot read the thresholds file " + path;
      return false;
   }
   std::stringstream ss;
   ss << in.rdbuf();
   return AddRules(ss.str(), path, error);
}

Double_t TThresholds::For(ETest t, const std::string &path) const
{
   const TString p(path.c_str());
   for (const TRule &rule : fRules) {
      auto v = rule.values.find(t);
      // A matching rule that does not set this test is passed over. With "h_.* ks=0.01" before ".*
      // ks=0.05 chi2=0.001", path "h_pt" gets 0.01 for ks but 0.001 for chi2.
      if (v != rule.values.end() && rule.regexp->MatchB(p))
         return v->second;
   }
   return fDefaults.at(t);
}

} // namespace CompareRunsLib
