#include "../inc/SummaryCache.h"

#include "../../common/inc/FileWriter.h"

#include "TSystem.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace TrendLib {

std::string TSummaryCache::FileOf(const std::string &folder)
{
   return (folder.empty() ? std::string(".") : folder) + "/trend.data/summaries.jsonl";
}

void TSummaryCache::Load(const std::string &file)
{
   fEntries.clear();
   std::ifstream in(file);
   std::string line;
   // Each line: the key as a JSON string, a tab, the summary; a damaged line is only a miss.
   while (std::getline(in, line)) {
      const size_t tab = line.find('\t');
      if (tab == std::string::npos)
         continue;
      try {
         const std::string key = nlohmann::json::parse(line.substr(0, tab)).get<std::string>();
         fEntries[key] = line.substr(tab + 1);
      } catch (const std::exception &) {
      }
   }
}

const std::string *TSummaryCache::Find(const std::string &key) const
{
   auto it = fEntries.find(key);
   return it == fEntries.end() ? nullptr : &it->second;
}

void TSummaryCache::Put(const std::string &key, const std::string &summaryJson)
{
   fEntries[key] = summaryJson;
}

bool TSummaryCache::Store(const std::string &file) const
{
   const TString folder = gSystem->GetDirName(file.c_str());
   if (gSystem->AccessPathName(folder))
      gSystem->mkdir(folder, kTRUE);
   std::string text;
   for (const auto &e : fEntries)
      text += nlohmann::json(e.first).dump() + "\t" + e.second + "\n";
   return DrawListLib::WriteFileReplacing(file.c_str(), text, "TrendRuns");
}

} // namespace TrendLib
