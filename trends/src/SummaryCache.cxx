#include "../inc/SummaryCache.h"

#include "../../common/inc/FileWriter.h"

#include "TError.h"
#include "TSystem.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace TrendLib {

namespace {

/// A cache file starts with this and a number written in this machine's byte
/// order: a file of another format or byte order is not read.
const char kMagic[8] = {'D', 'L', 'T', 'S', 'U', 'M', '1', '\n'};
constexpr uint32_t kByteOrder = 0x01020304;
/// More files than this, or more entries unused than kept, merge them into one.
constexpr size_t kMaxFiles = 16;

void PutU32(std::string &out, uint32_t v)
{
   out.append(reinterpret_cast<const char *>(&v), sizeof v);
}

void PutText(std::string &out, const std::string &s)
{
   PutU32(out, uint32_t(s.size()));
   out += s;
}

void PutDouble(std::string &out, double v)
{
   out.append(reinterpret_cast<const char *>(&v), sizeof v);
}

/// Reads the bytes in order; once past their end it stays failed.
struct TByteReader {
   const char *p, *end;
   bool ok = true;
   bool Take(void *to, size_t n)
   {
      if (!ok || size_t(end - p) < n)
         return ok = false;
      std::memcpy(to, p, n);
      p += n;
      return true;
   }
   uint32_t U32()
   {
      uint32_t v = 0;
      Take(&v, sizeof v);
      return v;
   }
   double Double()
   {
      double v = 0;
      Take(&v, sizeof v);
      return v;
   }
   void Text(std::string &s)
   {
      const uint32_t n = U32();
      if (!ok || size_t(end - p) < n) {
         ok = false;
         return;
      }
      s.assign(p, n);
      p += n;
   }
};

std::string FileName(int number)
{
   char name[32];
   snprintf(name, sizeof name, "summaries-%06d.bin", number);
   return name;
}

/// The number of a cache file's name, or 0 for another name.
int FileNumber(const std::string &name)
{
   int n = 0;
   char tail = 0;
   if (name.size() == 20 && sscanf(name.c_str(), "summaries-%6d.bi%c", &n, &tail) == 2 && tail == 'n')
      return n;
   return 0;
}

} // namespace

std::string SummaryToBytes(const TRunSummary &s)
{
   std::string out;
   PutText(out, s.location);
   PutText(out, s.error);
   PutU32(out, uint32_t(s.histograms.size()));
   for (const THistSummary &h : s.histograms) {
      PutText(out, h.path);
      PutText(out, h.className);
      PutText(out, h.function);
      PutU32(out, uint32_t(h.quantities.size()));
      for (const TQuantity &q : h.quantities) {
         PutText(out, q.name);
         PutDouble(out, q.value);
         PutDouble(out, q.error);
      }
   }
   return out;
}

bool SummaryFromBytes(const std::string &bytes, TRunSummary &s)
{
   s = TRunSummary();
   TByteReader in{bytes.data(), bytes.data() + bytes.size()};
   in.Text(s.location);
   in.Text(s.error);
   const uint32_t nh = in.U32();
   // Every histogram takes at least 16 bytes: a count past that is damage.
   if (!in.ok || nh > bytes.size() / 16)
      return false;
   s.histograms.resize(nh);
   for (THistSummary &h : s.histograms) {
      in.Text(h.path);
      in.Text(h.className);
      in.Text(h.function);
      const uint32_t nq = in.U32();
      if (!in.ok || nq > size_t(in.end - in.p) / 20)
         return false;
      h.quantities.resize(nq);
      for (TQuantity &q : h.quantities) {
         in.Text(q.name);
         q.value = in.Double();
         q.error = in.Double();
      }
   }
   return in.ok && in.p == in.end;
}

std::string TSummaryCache::FolderOf(const std::string &out)
{
   return (out.empty() ? std::string(".") : out) + "/trend.data";
}

void TSummaryCache::Load(const std::string &folder)
{
   fLoaded.clear(), fKept.clear(), fAdded.clear(), fFiles.clear();
   fLastNumber = 0;
   if (void *dir = gSystem->OpenDirectory(folder.c_str())) {
      while (const char *name = gSystem->GetDirEntry(dir))
         if (FileNumber(name) > 0)
            fFiles.push_back(name);
      gSystem->FreeDirectory(dir);
   }
   std::sort(fFiles.begin(), fFiles.end());
   for (const std::string &name : fFiles) {
      fLastNumber = std::max(fLastNumber, FileNumber(name));
      // Read in one go, into bytes of the file's size.
      std::ifstream file(folder + "/" + name, std::ios::binary | std::ios::ate);
      std::string bytes(file ? size_t(file.tellg()) : 0, '\0');
      file.seekg(0);
      if (!file.read(&bytes[0], bytes.size()))
         continue;
      TByteReader in{bytes.data(), bytes.data() + bytes.size()};
      char magic[sizeof kMagic];
      if (!in.Take(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0 || in.U32() != kByteOrder)
         continue;
      // Entries: the key, then the summary's bytes; a damaged one ends the file.
      while (in.ok && in.p < in.end) {
         std::string key, value;
         in.Text(key);
         in.Text(value);
         if (in.ok)
            fLoaded[key] = std::move(value);
      }
   }
}

const std::string *TSummaryCache::Find(const std::string &key) const
{
   auto it = fLoaded.find(key);
   return it == fLoaded.end() ? nullptr : &it->second;
}

void TSummaryCache::Put(const std::string &key, const std::string &summaryBytes)
{
   auto loaded = fLoaded.find(key);
   if (loaded != fLoaded.end() && loaded->second == summaryBytes) {
      fKept[key] = &loaded->second;
      return;
   }
   fKept[key] = &(fAdded[key] = summaryBytes);
}

bool TSummaryCache::Store(const std::string &folder) const
{
   if (fAdded.empty() && fKept.size() == fLoaded.size())
      return true;
   if (gSystem->AccessPathName(folder.c_str()))
      gSystem->mkdir(folder.c_str(), kTRUE);
   const size_t unused = fLoaded.size() - (fKept.size() - fAdded.size());
   const bool merge = fFiles.size() + 1 > kMaxFiles || unused > fKept.size() - fAdded.size();
   std::string bytes(kMagic, sizeof kMagic);
   PutU32(bytes, kByteOrder);
   for (const auto &e : fKept)
      if (merge || fAdded.count(e.first)) {
         PutText(bytes, e.first);
         PutText(bytes, *e.second);
      }
   if (!DrawListLib::WriteFileReplacing((folder + "/" + FileName(fLastNumber + 1)).c_str(), bytes, "TrendRuns"))
      return false;
   // The merged file holds every kept entry: the others go (left over, they
   // would hold only entries it has or no run uses).
   if (merge) {
      for (const std::string &name : fFiles)
         gSystem->Unlink((folder + "/" + name).c_str());
      gSystem->Unlink((folder + "/summaries.jsonl").c_str());
   }
   return true;
}

} // namespace TrendLib
