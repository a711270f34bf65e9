/*
 * Turns the comparison results of one page into a tab-separated text record and reads such text
 * back. FormatComparisonRecord writes a header, a page line, each pad line followed by its file
 * lines, and a closing end line. ParseComparisonRecord relies on that order, because a file line
 * belongs to the last pad read. Field and Unfield, Exact and Number, StateWord and StateOf are
 * opposite pairs, so a change to one side calls for a change to the other.
 */
#include "../inc/ComparisonRecord.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace DrawListLib {

// These words are stored in records as well as shown in the summary's cells: rewording one makes
// StateOf reject the records already written with it.
const char *StateWord(TFileComparison::EState s)
{
   switch (s) {
   case TFileComparison::kReference: return "reference";
   case TFileComparison::kTested: return "tested";
   case TFileComparison::kOtherBinning: return "other binning";
   case TFileComparison::kEmpty: return "empty";
   case TFileComparison::kNotTestable: return "not testable";
   case TFileComparison::kFailed: return "failed";
   }
   return "";
}

namespace {

constexpr const char *kRecordHeader = "# DrawList comparison record 1";

// Searches by the words of StateWord, so a new state has to join this list too, or records holding
// it will not parse. Without a match, s is left as it was.
bool StateOf(const std::string &word, TFileComparison::EState &s)
{
   for (auto c : {TFileComparison::kReference, TFileComparison::kTested, TFileComparison::kOtherBinning,
                  TFileComparison::kEmpty, TFileComparison::kNotTestable, TFileComparison::kFailed})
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

// Undoes Field. A backslash before t, n or r gives the control character; before anything else it
// gives that character, which is how a doubled backslash becomes one. A lone backslash at the end
// is kept.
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

// Cuts at the real tabs before unescaping, so a tab inside a name does not split its field. Empty
// fields count, and an empty line still gives one empty part, so f[0] exists for the parser.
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

// The whole field must be a number: "0.5x" and an empty field are refused. NaN and infinity pass,
// as strtod reads the words that Exact prints for them.
bool Number(const std::string &s, double &v)
{
   if (s.empty())
      return false;
   char *end = nullptr;
   errno = 0;
   v = std::strtod(s.c_str(), &end);
   return end && *end == '\0';
}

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
      t += "pad\t" + std::to_string(pad.pad) + "\t" + Field(pad.name);
      if (pad.picture.Length())
         t += "\t" + Field(pad.picture);
      t += "\n";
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
   // A wrong header leaves the caller's page untouched. After this reset a failure can leave it
   // partly filled, so its content counts only when the result is true.
   page = TPageComparisons();
   bool havePage = false, ended = false;
   while (std::getline(in, line)) {
      // Nothing may follow the end line, not even a blank one.
      if (ended)
         return false;
      const std::vector<std::string> f = SplitTabs(line);
      if (f[0] == "page" && f.size() == 3 && !havePage) {
         page.page = f[1].c_str();
         page.canvas = f[2].c_str();
         havePage = true;
      } else if (f[0] == "pad" && (f.size() == 3 || f.size() == 4) && havePage) {
         // The picture's field is left out where there is none (and by older versions).
         TPadComparison pad;
         pad.pad = std::atoi(f[1].c_str());
         pad.name = f[2].c_str();
         if (f.size() == 4)
            pad.picture = f[3].c_str();
         // atoi gives 0 for text that does not start with a number, so this refuses such text
         // along with zero and negative pads.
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

} // namespace DrawListLib
