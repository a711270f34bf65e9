#include "../inc/KeyPrefetch.h"

#include "TDirectory.h"
#include "TFile.h"
#include "TFileCacheRead.h"
#include "TKey.h"
#include "TMemFile.h"
#include "TUrl.h"

#include <unordered_map>
#include <vector>

namespace DrawListLib {

/// ROOT's read cache over the planned key ranges, in the order the pass reads
/// them: a window of ranges is fetched in one vectored request when its first
/// key is read, the next window when a key past it is read.
class TKeyRangeCache : public TFileCacheRead {
public:
   struct Range {
      Long64_t pos;
      Int_t len;
   };

   TKeyRangeCache(TFile *file, std::vector<Range> ranges)
      // A buffer of the first window's size; ROOT grows it when a window needs more.
      : TFileCacheRead(file, FirstWindowBytes(ranges)), fRanges(std::move(ranges))
   {
      fIndex.reserve(fRanges.size());
      for (size_t i = 0; i < fRanges.size(); ++i)
         fIndex.emplace(fRanges[i].pos, i);
   }

   Int_t ReadBuffer(char *buf, Long64_t pos, Int_t len) override
   {
      auto it = fIndex.find(pos);
      // Anything not planned (a key header, a streamer record) goes to the file.
      if (it == fIndex.end() || len > fRanges[it->second].len)
         return 0;
      const size_t i = it->second;
      if (i < fBegin || i >= fEnd)
         LoadWindow(i);
      // A window whose request failed holds nothing: its keys fail at once
      // rather than being copied from a buffer that was never filled.
      if (fWindowFailed)
         return -1;
      const Int_t st = TFileCacheRead::ReadBuffer(buf, pos, len);
      if (st < 0)
         fWindowFailed = kTRUE;
      return st;
   }

private:
   static Int_t FirstWindowBytes(const std::vector<Range> &ranges)
   {
      Long64_t n = 0;
      for (const Range &r : ranges) {
         if (n > 0 && n + r.len > TKeyPrefetch::kWindowBytes)
            break;
         n += r.len;
      }
      return Int_t(n + 1);
   }

   void LoadWindow(size_t first)
   {
      // Prefetch(0, 0) forgets the previous window; the next read sorts the
      // new one and fetches it whole.
      TFileCacheRead::Prefetch(0, 0);
      fWindowFailed = kFALSE;
      Long64_t bytes = 0;
      fBegin = first;
      fEnd = first;
      while (fEnd < fRanges.size()) {
         const Range &r = fRanges[fEnd];
         if (fEnd > first && bytes + r.len > TKeyPrefetch::kWindowBytes)
            break;
         TFileCacheRead::Prefetch(r.pos, r.len);
         bytes += r.len;
         ++fEnd;
      }
   }

   std::vector<Range> fRanges;
   std::unordered_map<Long64_t, size_t> fIndex; ///< key position -> its range
   size_t fBegin = 0, fEnd = 0;                 ///< the window held, [fBegin, fEnd)
   Bool_t fWindowFailed = kFALSE;
};

Bool_t TKeyPrefetch::IsRemote(const TFile *file)
{
   if (!file || file->InheritsFrom(TMemFile::Class()))
      return kFALSE;
   const TUrl *url = file->GetEndpointUrl();
   return url && TString(url->GetProtocol()) != "file";
}

TKeyPrefetch::TKeyPrefetch(TDirectory *dir, const std::vector<TKey *> &keys)
{
   TFile *file = dir ? dir->GetFile() : nullptr;
   // A file being written may hold keys not yet on the server.
   if (keys.size() < 2 || !IsRemote(file) || file->IsWritable() || file->IsZombie())
      return;
   std::vector<TKeyRangeCache::Range> ranges;
   for (TKey *key : keys)
      if (key && key->GetSeekKey() > 0 && key->GetNbytes() > 0)
         ranges.push_back({key->GetSeekKey(), key->GetNbytes()});
   if (ranges.size() < 2)
      return;
   fFile = file;
   fNKeys = Int_t(ranges.size());
   fSaved = file->GetCacheRead();
   fCache.reset(new TKeyRangeCache(file, std::move(ranges)));
   file->SetCacheRead(fCache.get(), nullptr, TFile::kDoNotDisconnect);
}

TKeyPrefetch::~TKeyPrefetch()
{
   if (!fFile)
      return;
   // The file's own cache goes back untouched; ours is released with it
   // detached, so the file never points at freed memory.
   fFile->SetCacheRead(fSaved, nullptr, TFile::kDoNotDisconnect);
   fCache.reset();
}

Int_t TKeyPrefetch::NKeys() const
{
   return fNKeys;
}

} // namespace DrawListLib
