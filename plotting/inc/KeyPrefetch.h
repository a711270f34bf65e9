// Reading the keys of one key pass in one request.
//
// Over a remote file (root://, https://) each key read is a round trip to the
// server. Before the pass, the byte ranges of the keys it will read are handed
// to ROOT's read cache, which fetches them with one vectored request; the
// pass then reads every key from the cache. Local files are read as before.
#ifndef DRAWLIST_KEYPREFETCH_H
#define DRAWLIST_KEYPREFETCH_H

#include "Rtypes.h"

#include <memory>
#include <vector>

class TDirectory;
class TFile;
class TFileCacheRead;
class TKey;

namespace DrawListLib {

class TKeyRangeCache;

/// For its lifetime, the file of `dir` reads through a cache holding `keys`,
/// the keys of `dir` a pass will read, in the order it reads them; afterwards
/// the file's own read cache (or none) is back in place. Nothing is installed
/// for local files, for files open for writing, or when fewer than two keys
/// would be read.
class TKeyPrefetch {
public:
   TKeyPrefetch(TDirectory *dir, const std::vector<TKey *> &keys);
   ~TKeyPrefetch();
   TKeyPrefetch(const TKeyPrefetch &) = delete;
   TKeyPrefetch &operator=(const TKeyPrefetch &) = delete;

   /// Number of keys whose ranges were handed to the cache (0 when none was installed).
   Int_t NKeys() const;

   /// True for files whose reads are worth gathering: neither local nor in memory.
   static Bool_t IsRemote(const TFile *file);

   /// Most bytes the cache holds at once; larger selections are fetched in
   /// windows of this size, one request each.
   static const Long64_t kWindowBytes = 64 * 1024 * 1024;

private:
   TFile *fFile = nullptr;
   TFileCacheRead *fSaved = nullptr; ///< the file's own read cache, put back at the end
   Int_t fNKeys = 0;
   std::unique_ptr<TKeyRangeCache> fCache;
};

} // namespace DrawListLib

#endif
