/*
 * Reads what identifies a run, by one of two routes: a location containing "://" is opened as a
 * TFile, any other is examined with a stat and a read of its first bytes. Whatever a route cannot
 * obtain keeps its default value.
 */
#include "../inc/RunIdentity.h"

#include "TFile.h"
#include "TSystem.h"
#include "TUUID.h"

#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace TrendLib {

namespace {

Int_t BigEndian32(const unsigned char *p)
{
   return Int_t((UInt_t(p[0]) << 24) | (UInt_t(p[1]) << 16) | (UInt_t(p[2]) << 8) | UInt_t(p[3]));
}

} // namespace

std::string TRunIdentity::Key() const
{
   return path + "\t" + std::to_string(size) + "\t" + std::to_string(mtime) + "\t" + uuid;
}

std::string UuidOfHeader(const char *bytes, size_t size)
{
   // TFile::WriteHeader: "root", version, fBEGIN, then fEND, fSeekFree,
   // fNbytesFree, nfree, fNbytesName, fUnits, fCompress, fSeekInfo,
   // fNbytesInfo with 4-byte seeks (version < 1000000) or 8-byte ones, then
   // the UUID as TUUID::FillBuffer writes it (a 2-byte version, 16 bytes).
   if (size < 12 || std::string(bytes, 4) != "root")
      return "";
   const Int_t version = BigEndian32(reinterpret_cast<const unsigned char *>(bytes) + 4);
   // Twelve bytes come first, then eight 4-byte fields and the single byte of fUnits: 12 + 32 + 1
   // = 45. The three seeks at 8 bytes add 12, giving 57.
   const size_t at = version < 1000000 ? 45 : 57;
   if (size < at + 18)
      return "";
   // ReadBuffer advances the pointer it is given, so it needs a variable of its own.
   char *p = const_cast<char *>(bytes) + at;
   TUUID uuid;
   uuid.ReadBuffer(p);
   return uuid.AsString();
}

TRunIdentity ReadRunIdentity(const std::string &location)
{
   TRunIdentity id;
   id.path = location;
   if (location.find("://") != std::string::npos) {
      std::unique_ptr<TFile> f(TFile::Open(location.c_str(), "READ"));
      if (f && !f->IsZombie()) {
         id.size = f->GetSize();
         id.uuid = f->GetUUID().AsString();
      }
      return id;
   }
   FileStat_t st;
   if (gSystem->GetPathInfo(location.c_str(), st) != 0)
      return id;
   id.size = st.fSize;
   id.mtime = st.fMtime;
   const int fd = open(location.c_str(), O_RDONLY | O_CLOEXEC);
   if (fd >= 0) {
      // The larger layout ends at 57 + 18 = 75 bytes, so 128 cover both; UuidOfHeader checks the
      // length of a shorter read.
      char header[128];
      const ssize_t n = read(fd, header, sizeof header);
      close(fd);
      if (n > 0)
         id.uuid = UuidOfHeader(header, size_t(n));
   }
   return id;
}

} // namespace TrendLib
