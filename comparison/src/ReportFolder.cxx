#include "../inc/ReportFolder.h"

#include "../../common/inc/FileWriter.h"
#include "../../common/inc/FolderLock.h"
#include "../../publishing/inc/PagePublisher.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace CompareRunsLib {

namespace {

std::vector<std::string> Components(const std::string &path)
{
   std::vector<std::string> parts;
   size_t b = 0;
   while (b <= path.size()) {
      const size_t e = std::min(path.find('/', b), path.size());
      if (e > b && path.compare(b, e - b, ".") != 0)
         parts.push_back(path.substr(b, e - b));
      b = e + 1;
   }
   return parts;
}

std::string WorkingFolder()
{
   std::vector<char> buf(4096);
   while (!::getcwd(buf.data(), buf.size()) && errno == ERANGE)
      buf.resize(buf.size() * 2);
   return buf.data();
}

} // namespace

/// The path is walked a folder at a time from where it starts (the root, or
/// the working folder, which getcwd gives without links): each one is looked
/// at with lstat, so that a link is seen and never followed; ".." climbs from
/// the folder reached, so the walk ends where the name says or refuses.
bool TReportFolder::Walk(bool make, std::string &error) const
{
   std::string here = !fPath.empty() && fPath[0] == '/' ? "" : WorkingFolder();
   const std::vector<std::string> parts = Components(fPath);
   for (size_t i = 0; i < parts.size(); ++i) {
      if (parts[i] == "..") {
         const size_t slash = here.rfind('/');
         here = slash == std::string::npos ? "" : here.substr(0, slash);
         continue;
      }
      const std::string next = here + "/" + parts[i];
      const std::string what = i + 1 == parts.size() ? "is" : "leads through " + next + ", which is";
      struct stat st;
      if (::lstat(next.c_str(), &st) != 0) {
         if (errno != ENOENT) {
            error = "cannot use the report folder " + fPath + ": " + next + ": " + std::strerror(errno);
            return false;
         }
         if (!make)
            return true; // the rest is made later, each folder checked then
         if (::mkdir(next.c_str(), DrawListLib::kFolderMode) != 0 && errno != EEXIST) {
            error = "cannot make the report folder " + fPath + ": " + next + ": " + std::strerror(errno);
            return false;
         }
         // Another process may have made it, or planted a link, meanwhile.
         if (::lstat(next.c_str(), &st) != 0) {
            error = "cannot make the report folder " + fPath + ": " + next + ": " + std::strerror(errno);
            return false;
         }
      }
      if (S_ISLNK(st.st_mode)) {
         error = "the report folder " + fPath + " " + what +
                 " a symbolic link: refused, as it would write the report elsewhere (give the folder's real path)";
         return false;
      }
      if (!S_ISDIR(st.st_mode)) {
         error = "the report folder " + fPath + " " + what + " a file";
         return false;
      }
      here = next;
   }
   return true;
}

bool TReportFolder::Check(std::string &error) const
{
   return Walk(false, error);
}

bool TReportFolder::Make(std::string &error)
{
   if (!Walk(true, error))
      return false;
   struct stat st;
   if (::lstat(fPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      error = "cannot make the report folder " + fPath;
      return false;
   }
   fDev = st.st_dev;
   fIno = st.st_ino;
   fMade = true;
   return true;
}

bool TReportFolder::Unchanged(std::string &error) const
{
   struct stat st;
   if (fMade && ::lstat(fPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == fDev && st.st_ino == fIno &&
       Walk(false, error))
      return true;
   if (error.empty())
      error = "the report folder " + fPath + " was replaced during the run: nothing more is written there";
   return false;
}

namespace {

/// Removes `folder`/`name` while holding it: a process that opened it before
/// finds, once it holds it, that the name no longer leads to it (TFolderLock).
void RemoveLock(const std::string &folder, const char *name)
{
   const std::string path = folder + "/" + name;
   struct stat st;
   if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      return;
   DrawListLib::TFolderLock lock(folder.c_str(), name, "CompareRuns");
   if (lock.IsLocked())
      ::unlink(path.c_str());
}

} // namespace

void TReportFolder::RemoveLocks() const
{
   std::string error;
   if (!Unchanged(error))
      return;
   DIR *dir = ::opendir(fPath.c_str());
   if (!dir)
      return;
   std::vector<std::string> pictureFolders;
   while (const struct dirent *e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name.size() > 6 && name.compare(name.size() - 6, 6, ".files") == 0)
         pictureFolders.push_back(fPath + "/" + name);
   }
   ::closedir(dir);
   for (const std::string &f : pictureFolders) {
      struct stat st;
      if (::lstat(f.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
         RemoveLock(f, DrawListLib::PageLockFileName());
   }
   RemoveLock(fPath, DrawListLib::TFolderLock::FileName());
}

} // namespace CompareRunsLib
