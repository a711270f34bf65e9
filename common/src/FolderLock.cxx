#include "../inc/FolderLock.h"

#include "../inc/FileWriter.h"

#include "TError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DrawListLib {

TFolderLock::TFolderLock(const TString &folder, const char *fileName, const char *who)
{
   TString path = folder.Length() ? folder : TString(".");
   if (!path.EndsWith("/"))
      path += "/";
   path += fileName;
   // A lock may be removed by the one holding it (the command's report
   // folder is left without locks): whoever opened it before and then gets
   // it finds that its name leads elsewhere, and takes the new one.
   for (int attempt = 0; attempt < 100; ++attempt) {
      int fd = ::open(path.Data(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kFileMode);
      // A lock another user made without write for us still locks: flock needs
      // no more than reading.
      if (fd < 0 && errno == EACCES)
         fd = ::open(path.Data(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) {
         Error(who, "cannot lock %s: %s", path.Data(), std::strerror(errno));
         return;
      }
      struct stat st;
      if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
         Error(who, "cannot lock %s: it is not a plain file", path.Data());
         ::close(fd);
         return;
      }
      int rc;
      do
         rc = ::flock(fd, LOCK_EX);
      while (rc != 0 && errno == EINTR);
      if (rc != 0) {
         Error(who, "cannot lock %s: %s", path.Data(), std::strerror(errno));
         ::close(fd);
         return;
      }
      struct stat now;
      if (::lstat(path.Data(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino) {
         fFd = fd;
         return;
      }
      ::close(fd);
   }
   Error(who, "cannot lock %s: it keeps being replaced", path.Data());
}

TFolderLock::~TFolderLock()
{
   if (fFd >= 0)
      ::close(fFd); // closing releases the flock
}

} // namespace DrawListLib
