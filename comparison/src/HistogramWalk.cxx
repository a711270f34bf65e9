/*
 * Flattens a ROOT directory tree into lists of slash-separated paths. Both listings share one
 * recursive walk, which puts a folder's own keys before those of its subfolders; the second also
 * collects the keys that are neither histogram nor folder, with their class names.
 */
#include "../inc/HistogramWalk.h"

#include "../../plotting/inc/HistogramKey.h"

#include "TClass.h"
#include "TDirectory.h"
#include "TKey.h"
#include "TList.h"

#include <unordered_set>

namespace CompareRunsLib {

namespace {

bool IsFolderKey(const TKey *key)
{
   // Loads the class if needed, without a complaint; an unknown class gives null and so counts as
   // no folder.
   TClass *cl = TClass::GetClass(key->GetClassName(), kTRUE, kTRUE);
   return cl && cl->InheritsFrom(TDirectory::Class());
}

void Walk(TDirectory *dir, const std::string &prefix, std::vector<THistogramKey> &out, int depth,
          const std::function<bool()> &stop, std::vector<std::pair<std::string, std::string>> *others = nullptr)
{
   TList *keys = dir ? dir->GetListOfKeys() : nullptr;
   // The top folder has depth 0, so anything nested more than 64 folders below it is left out
   // without notice.
   if (!keys || depth > 64)
      return;
   std::vector<TKey *> folders;
   std::unordered_set<std::string> seen;
   TIter next(keys);
   while (TKey *key = static_cast<TKey *>(next())) {
      // ROOT lists the newest cycle of a name first.
      if (!seen.insert(key->GetName()).second)
         continue;
      if (DrawListLib::IsHistogramKey(key))
         out.push_back({prefix + key->GetName(), key});
      else if (IsFolderKey(key))
         folders.push_back(key);
      else if (others)
         others->emplace_back(prefix + key->GetName(), key->GetClassName());
   }
   for (TKey *key : folders) {
      // Asked before each subfolder, not each key: a stop leaves `out` with what was found so far.
      if (stop && stop())
         return;
      // With prefix "a/" and folder "b", a key "h" is listed as "a/b/h".
      Walk(dir->GetDirectory(key->GetName()), prefix + key->GetName() + "/", out, depth + 1, stop, others);
   }
}

} // namespace

std::vector<THistogramKey> ListHistogramKeys(TDirectory *dir, const std::function<bool()> &stop)
{
   std::vector<THistogramKey> out;
   Walk(dir, "", out, 0, stop);
   return out;
}

std::vector<std::pair<std::string, std::string>> ListOtherKeys(TDirectory *dir)
{
   std::vector<THistogramKey> histograms;
   std::vector<std::pair<std::string, std::string>> others;
   Walk(dir, "", histograms, 0, {}, &others);
   return others;
}

std::string FolderOf(const std::string &path)
{
   // "a/b/h" gives "a/b"; a path without a slash gives an empty string.
   const size_t slash = path.rfind('/');
   return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace CompareRunsLib
