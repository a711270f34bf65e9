// The per-run summaries a trend keeps in its output folder
// (trend.data/summaries.jsonl, one JSON line per run): a run whose identity
// and summary options are those of its line is not read again.
#ifndef DRAWLIST_SUMMARYCACHE_H
#define DRAWLIST_SUMMARYCACHE_H

#include <map>
#include <string>

namespace TrendLib {

class TSummaryCache {
public:
   /// The cache file of an output folder.
   static std::string FileOf(const std::string &folder);

   /// Reads the cache file; a missing or unreadable one is an empty cache.
   void Load(const std::string &file);
   /// The summary's JSON cached for this key, or null.
   const std::string *Find(const std::string &key) const;
   void Put(const std::string &key, const std::string &summaryJson);
   /// Writes every entry whole (FileWriter); false after ROOT's Error.
   bool Store(const std::string &file) const;
   size_t Size() const { return fEntries.size(); }

private:
   std::map<std::string, std::string> fEntries;
};

} // namespace TrendLib

#endif
