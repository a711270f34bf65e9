// The per-run summaries a trend keeps in its output folder (trend.data/,
// files summaries-NNNNNN.bin): a run whose identity and summary options are
// those of a kept entry is not read again. The summaries are kept in a
// compact binary form read in one go; a trend that adds runs writes only the
// added ones, in a file of their own (whole or absent), and the files are
// merged into one when entries no longer used build up or the files do.
#ifndef DRAWLIST_SUMMARYCACHE_H
#define DRAWLIST_SUMMARYCACHE_H

#include "RunSummary.h"

#include <map>
#include <string>
#include <vector>

namespace TrendLib {

/// A summary as compact bytes and back; false for bytes that are no summary.
std::string SummaryToBytes(const TRunSummary &s);
bool SummaryFromBytes(const std::string &bytes, TRunSummary &s);

class TSummaryCache {
public:
   /// The cache folder of an output folder.
   static std::string FolderOf(const std::string &out);

   /// Reads every cache file of the folder; a missing, unreadable or damaged
   /// file (or its damaged tail) is only a miss.
   void Load(const std::string &folder);
   /// The summary's bytes cached for this key, or null.
   const std::string *Find(const std::string &key) const;
   /// Keeps this entry (one found or one made) for the next trend.
   void Put(const std::string &key, const std::string &summaryBytes);
   /// Writes what changed: nothing when every kept entry was there already,
   /// the added entries in a new file, or every kept entry in one file that
   /// replaces the others. False after ROOT's Error.
   bool Store(const std::string &folder) const;
   size_t Size() const { return fKept.size(); }

private:
   std::map<std::string, std::string> fLoaded;
   std::map<std::string, const std::string *> fKept; ///< points into fLoaded or fAdded
   std::map<std::string, std::string> fAdded;
   std::vector<std::string> fFiles; ///< the files read, by name in the folder
   int fLastNumber = 0;
};

} // namespace TrendLib

#endif
