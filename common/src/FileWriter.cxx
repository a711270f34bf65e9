/*
 * Puts files and folders in place through steps the kernel does whole: bytes go to a fresh
 * temporary beside the target, are flushed, and a rename swaps them in. Temporaries and fresh
 * folders take their names from one random generator and count on a taken name being refused, then
 * try another. The cleaner knows leftovers by the same name pattern, so it depends on how the
 * writer builds names. Failures travel as errno values, which WriteFileReplacing and MakeFolder
 * turn into ROOT errors.
 */
#include "../inc/FileWriter.h"

#include "TError.h"
#include "TSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <dirent.h>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace DrawListLib {

namespace {

TString RandomSuffix()
{
   static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
   static std::mt19937_64 rng(std::random_device{}() ^ (uint64_t(::getpid()) << 32));
   TString s;
   // RemoveLeftTemporariesAt matches on this length of six; change both together.
   for (int i = 0; i < 6; ++i)
      s.Append(kChars[rng() % (sizeof(kChars) - 1)]);
   return s;
}

/// Creates a temporary for `path` that no one else has: O_EXCL fails on any
/// name taken already, a symbolic link included, so nothing is followed.
int CreateTemporary(const TString &path, TString &temporary)
{
   for (int attempt = 0; attempt < 100; ++attempt) {
      temporary = path + kTemporarySuffix + RandomSuffix();
      int fd = ::open(temporary.Data(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
      // Only a taken name is worth another try; any other failure goes back at once with errno set
      // for the caller's message.
      if (fd >= 0 || errno != EEXIST)
         return fd;
   }
   errno = EEXIST;
   return -1;
}

} // namespace

TString MakeFreshFolder(const TString &prefix)
{
   for (int attempt = 0; attempt < 100; ++attempt) {
      const TString path = prefix + RandomSuffix();
      if (::mkdir(path.Data(), kFolderMode) == 0)
         return path;
      if (errno != EEXIST)
         return "";
   }
   errno = EEXIST;
   return "";
}

bool WriteFileReplacing(const TString &path, const std::string &bytes, const char *who)
{
   TString part;
   const int fd = CreateTemporary(path, part);
   if (fd < 0) {
      Error(who, "cannot write %s: %s", path.Data(), std::strerror(errno));
      return false;
   }
   // err keeps the first failure: later steps are skipped or leave it alone, but the close always
   // runs.
   int err = WriteAll(fd, bytes.data(), bytes.size());
   // On the disk before the rename, so that a crash leaves the old file or the
   // new one, never an empty one; some file systems tell a full disk only here.
   if (!err && ::fsync(fd) != 0)
      err = errno;
   if (::close(fd) != 0 && !err)
      err = errno;
   // The temporary lies in the target's own folder, so the rename stays within one file system.
   if (!err && std::rename(part.Data(), path.Data()) != 0)
      err = errno;
   if (err) {
      Error(who, "cannot write %s: %s", path.Data(), std::strerror(err));
      ::unlink(part.Data());
      return false;
   }
   return true;
}

void RemoveLeftTemporariesAt(int dirFd, const TString &name)
{
   const TString prefix = name + kTemporarySuffix;
   // closedir also closes the descriptor it was given, so the listing gets a copy and dirFd stays
   // open for unlinkat and the caller.
   const int listed = ::dup(dirFd);
   DIR *dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
   if (!dir) {
      if (listed >= 0)
         ::close(listed);
      return;
   }
   // Names are gathered first, so that nothing is removed while the folder is being read.
   std::vector<TString> left;
   while (const struct dirent *e = ::readdir(dir)) {
      const TString file = e->d_name;
      // For "a.png" the prefix has 11 characters, so a name of 17 matches, while
      // "a.png.part-list.txt" with 19 stays.
      if (file.BeginsWith(prefix) && file.Length() == prefix.Length() + 6)
         left.push_back(file);
   }
   ::closedir(dir);
   for (const TString &file : left)
      ::unlinkat(dirFd, file.Data(), 0);
}

void RemoveLeftTemporaries(const TString &path)
{
   // The folder is opened once and the temporaries are removed relative to it.
   const int fd = ::open(gSystem->GetDirName(path).Data(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
   if (fd < 0)
      return;
   RemoveLeftTemporariesAt(fd, gSystem->BaseName(path));
   ::close(fd);
}

bool MakeFolder(const TString &path, const TString &page, const char *who)
{
   struct stat st;
   // lstat looks at the name itself, so a link to a folder counts as a link and is refused.
   if (::lstat(path.Data(), &st) == 0) {
      if (S_ISDIR(st.st_mode))
         return true;
      if (S_ISLNK(st.st_mode))
         Error(who, "cannot write %s: its folder %s is a symbolic link, which is not followed",
               page.Data(), path.Data());
      else
         Error(who, "cannot write %s: its folder %s is a file", page.Data(), path.Data());
      return false;
   }
   if (::mkdir(path.Data(), kFolderMode) != 0 && errno != EEXIST) {
      Error(who, "cannot write %s: cannot make its folder %s: %s", page.Data(), path.Data(),
            std::strerror(errno));
      return false;
   }
   // Another session may have made it, or planted something, meanwhile.
   if (::lstat(path.Data(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      Error(who, "cannot write %s: its folder %s is not a folder", page.Data(), path.Data());
      return false;
   }
   return true;
}

int WriteAll(int fd, const char *data, size_t size)
{
   // If 4 of 10 bytes are taken, the next write offers the remaining 6. With size 0 nothing is
   // written and the result is 0.
   for (size_t done = 0; done < size;) {
      const ssize_t n = ::write(fd, data + done, size - done);
      if (n > 0)
         done += size_t(n);
      else if (n < 0 && errno == EINTR)
         continue;
      else
         return n < 0 ? errno : ENOSPC;
   }
   return 0;
}

// After a failure, bytes holds what was read up to then.
int ReadAll(int fd, std::string &bytes)
{
   bytes.clear();
   char buf[65536];
   for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n > 0)
         bytes.append(buf, size_t(n));
      else if (n == 0)
         return 0;
      else if (errno != EINTR)
         return errno;
   }
}

bool IsPlainFile(const TString &path)
{
   struct stat st;
   return ::lstat(path.Data(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace DrawListLib
