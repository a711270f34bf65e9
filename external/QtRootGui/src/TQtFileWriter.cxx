/*
 * Puts page files on disk and makes the folders for them, reporting failures through Error. The
 * bytes go to a file beside the target, which is renamed only after write, flush and close have
 * all succeeded.
 */
#include "../inc/TQtFileWriter.h"

#include "TError.h"
#include "TSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace QtRootGui {

bool WriteFileReplacing(const TString &path, const std::string &bytes)
{
   const TString part = path + ".part";
   // Cleared so that a failure which sets no errno is not reported with a stale cause.
   errno = 0;
   FILE *out = std::fopen(part.Data(), "wb");
   if (!out) {
      Error("TQtCanvas2Html", "cannot write %s: %s", path.Data(), std::strerror(errno));
      return false;
   }
   // The first failure's errno is the one worth telling.
   bool ok = true;
   int err = 0;
   auto fail = [&] {
      if (ok)
         err = errno;
      ok = false;
   };
   if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
      fail();
   if (std::fflush(out) != 0)
      fail();
   // Closed even after a failed write, so the handle is released, and before the rename, so a late
   // write error still counts.
   if (std::fclose(out) != 0)
      fail();
   if (ok && std::rename(part.Data(), path.Data()) != 0)
      fail();
   if (!ok) {
      Error("TQtCanvas2Html", "cannot write %s: %s", path.Data(), err ? std::strerror(err) : "write failed");
      std::remove(part.Data());
   }
   return ok;
}

bool MakeFolder(const TString &path, const TString &page)
{
   FileStat_t st;
   // GetPathInfo returns 0 when the path exists.
   if (gSystem->GetPathInfo(path, st) == 0) {
      if (R_ISDIR(st.fMode))
         return true;
      Error("TQtCanvas2Html", "cannot write %s: its folder %s is a file", page.Data(), path.Data());
      return false;
   }
   // Makes the last level only; the parent folder must exist.
   if (gSystem->mkdir(path) != 0) {
      Error("TQtCanvas2Html", "cannot write %s: cannot make its folder %s: %s", page.Data(), path.Data(),
            std::strerror(errno));
      return false;
   }
   return true;
}

} // namespace QtRootGui
