#include "../inc/FileLabels.h"

#include "../inc/FileFolder.h"

#include <map>

namespace DrawListLib {

namespace {

/// The labels a file may take, shortest first: its folder, then the trailing
/// parts of its name in whole components ("run1.root", "data/run1.root", ...),
/// the whole name, and last the whole name with its file index, which no
/// other file of the call shares.
std::vector<TString> Candidates(const TString &name, Int_t index)
{
   std::vector<TString> out{FileFolder(name)};
   auto add = [&out](const TString &label) {
      if (out.back() != label)
         out.push_back(label);
   };
   Ssiz_t end = name.Length();
   while (end > 0 && name[end - 1] == '/')
      end--;
   for (Ssiz_t cut = end; cut > 0;) {
      while (cut > 0 && name[cut - 1] != '/')
         cut--;
      if (cut > 0)
         add(name(cut, end - cut));
      while (cut > 0 && name[cut - 1] == '/')
         cut--;
   }
   add(name);
   add(TString::Format("%s #%d", name.Data(), index));
   return out;
}

} // namespace

std::vector<TString> FileLabels(const std::vector<TString> &names)
{
   const size_t n = names.size();
   std::vector<std::vector<TString>> candidates;
   for (size_t l = 0; l < n; l++)
      candidates.push_back(Candidates(names[l], Int_t(l)));
   std::vector<size_t> level(n, 0);
   for (bool raised = true; raised;) {
      raised = false;
      std::map<TString, std::vector<size_t>> holders;
      for (size_t l = 0; l < n; l++)
         holders[candidates[l][level[l]]].push_back(l);
      for (const auto &entry : holders) {
         const std::vector<size_t> &group = entry.second;
         if (group.size() < 2)
            continue;
         // A folder label shared from the start makes its files move on; a
         // label that needed no replacing stays, and the others move past it.
         bool anyMoved = false;
         for (size_t l : group)
            anyMoved = anyMoved || level[l] > 0;
         for (size_t l : group)
            if ((level[l] > 0 || !anyMoved) && level[l] + 1 < candidates[l].size()) {
               level[l]++;
               raised = true;
            }
      }
   }
   std::vector<TString> labels;
   for (size_t l = 0; l < n; l++)
      labels.push_back(candidates[l][level[l]]);
   return labels;
}

} // namespace DrawListLib
