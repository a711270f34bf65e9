/*
 * Builds one GitHub Actions error line per failing histogram from the report's rows, worst first,
 * and decides whether such lines are wanted.
 */
#include "../inc/CiAnnotations.h"

#include <cstdlib>
#include <cstring>

namespace CompareRunsLib {

std::string AnnotationMessage(const std::string &text)
{
   // Each input character is replaced once, so an added "%" is not escaped again: "50%" plus a
   // line end becomes "50%25%0A".
   std::string out;
   for (char ch : text)
      out += ch == '%' ? "%25" : ch == '\r' ? "%0D" : ch == '\n' ? "%0A" : std::string(1, ch);
   return out;
}

std::string AnnotationLines(const TComparisonReport &r)
{
   std::string out;
   const bool several = r.candidates.size() > 1;
   for (const THistogramRow *row : r.FailingWorstFirst()) {
      std::string text = row->path;
      if (several && row->candidate >= 0 && row->candidate < int(r.candidates.size()))
         text += " [" + r.candidates[row->candidate] + "]";
      text += ": " + row->Why();
      out += "::error title=drawlist-compare::" + AnnotationMessage(text) + "\n";
   }
   return out;
}

bool AnnotationsWanted(bool option)
{
   const char *gha = std::getenv("GITHUB_ACTIONS");
   return option || (gha && std::strcmp(gha, "true") == 0);
}

} // namespace CompareRunsLib
