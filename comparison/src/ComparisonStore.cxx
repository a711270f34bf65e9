#include "../inc/ComparisonStore.h"

#include "../../common/inc/FileWriter.h"

#include "TError.h"
#include "TSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DrawListLib {

namespace {

/// The record's file for the page `page`.
TString RecordPath(const TString &folder, const TString &page)
{
   return folder + kRecordFolder + "/" + page + ".tsv";
}

/// The whole content of the regular file `name` in the folder `dir`; false
/// for a link or anything else.
bool ReadPlainFile(int dir, const char *name, std::string &text)
{
   const int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
   if (fd < 0)
      return false;
   struct stat st;
   bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
   if (ok)
      ok = ReadAll(fd, text) == 0;
   ::close(fd);
   return ok;
}

} // namespace

int OpenRecordFolder(const TString &folder)
{
   const TString path = folder + kRecordFolder;
   const int fd = ::open(path.Data(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
   if (fd < 0 && errno != ENOENT) {
      const int err = errno;
      struct stat st;
      if (err == ELOOP || (::lstat(path.Data(), &st) == 0 && S_ISLNK(st.st_mode)))
         Error("DrawFList", "the comparison records' folder %s is a symbolic link, which is not followed",
               path.Data());
      else
         Error("DrawFList", "cannot read the comparison records' folder %s: %s", path.Data(), std::strerror(err));
      errno = err;
   }
   return fd;
}

bool StoreComparisonRecord(const TString &folder, const TPageComparisons &page)
{
   const TString path = RecordPath(folder, page.page);
   const TString name = page.page + ".tsv";
   // Called under the page's lock: no one else writes this record now, so
   // temporaries of it are those of killed sessions.
   if (page.pads.empty()) {
      // Removed from the folder itself, never from one a link points to.
      const int dir = OpenRecordFolder(folder);
      if (dir < 0)
         return errno == ENOENT;
      DrawListLib::RemoveLeftTemporariesAt(dir, name);
      const bool removed = ::unlinkat(dir, name.Data(), 0) == 0 || errno == ENOENT;
      if (!removed)
         Error("DrawFList", "cannot remove %s: %s", path.Data(), std::strerror(errno));
      ::close(dir);
      return removed;
   }
   if (!DrawListLib::MakeFolder(folder + kRecordFolder, folder + kSummaryPage, "DrawFList"))
      return false;
   const int dir = OpenRecordFolder(folder);
   if (dir >= 0) {
      DrawListLib::RemoveLeftTemporariesAt(dir, name);
      ::close(dir);
   }
   return DrawListLib::WriteFileReplacing(path, FormatComparisonRecord(page), "DrawFList");
}

bool HasComparisonRecord(const TString &folder, const TString &page)
{
   struct stat st;
   return ::lstat((folder + kRecordFolder).Data(), &st) == 0 && S_ISDIR(st.st_mode) &&
          DrawListLib::IsPlainFile(RecordPath(folder, page));
}

std::vector<TPageComparisons> ReadComparisonRecords(const TString &folder)
{
   std::vector<std::pair<std::string, TPageComparisons>> found;
   const int dir = OpenRecordFolder(folder);
   if (dir < 0)
      return {};
   // The names first: the folder's descriptor stays for reading the records.
   std::vector<std::string> names;
   const int listed = ::dup(dir);
   if (DIR *d = listed >= 0 ? ::fdopendir(listed) : nullptr) {
      while (const dirent *e = ::readdir(d)) {
         const std::string name = e->d_name;
         if (name.size() >= 9 && name.compare(name.size() - 9, 9, ".html.tsv") == 0)
            names.push_back(name);
      }
      ::closedir(d);
   } else if (listed >= 0) {
      ::close(listed);
   }
   for (const std::string &name : names) {
      const TString path = folder + kRecordFolder + "/" + name.c_str();
      std::string text;
      // A link or anything but a plain file is passed over, never followed.
      if (!ReadPlainFile(dir, name.c_str(), text))
         continue;
      TPageComparisons page;
      // A record names its own page; one whose page is gone is left out.
      if (!ParseComparisonRecord(text, page) || name != std::string(page.page.Data()) + ".tsv") {
         Warning("DrawFList", "%s is no comparison record: left out of %s", path.Data(), kSummaryPage);
         continue;
      }
      if (gSystem->AccessPathName(folder + page.page))
         continue;
      found.emplace_back(name, std::move(page));
   }
   ::close(dir);
   std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
   std::vector<TPageComparisons> pages;
   for (auto &p : found)
      pages.push_back(std::move(p.second));
   return pages;
}

} // namespace DrawListLib
