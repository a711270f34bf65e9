// The folder a comparison's report goes into, as the user named it (--out):
// refused when it is, or leads through, a symbolic link, which would put the
// report somewhere the name does not say; made with the modes the umask
// allows; its identity kept, so that a folder swapped for a link during the
// run is seen before the summary is written; its lock files removed at the end.
#ifndef DRAWLIST_REPORTFOLDER_H
#define DRAWLIST_REPORTFOLDER_H

#include <string>
#include <sys/types.h>

namespace CompareRunsLib {

class TReportFolder {
public:
   explicit TReportFolder(const std::string &path) : fPath(path) {}

   const std::string &Path() const { return fPath; }

   /// False, with `error` said, when the path or one of its folders is a
   /// symbolic link, or something else than a folder; nothing is made.
   bool Check(std::string &error) const;

   /// Makes the folders of the path that are missing, each checked as it is
   /// made or found, and notes the folder's identity.
   bool Make(std::string &error);

   /// False, with `error` said, when the path no longer names the folder
   /// Make made or found.
   bool Unchanged(std::string &error) const;

   /// Removes the lock files the page engine left in the folder (index.lock,
   /// each page's S.files/publish.lock), each taken first, so that no one
   /// holding or waiting for it is cut short.
   void RemoveLocks() const;

private:
   bool Walk(bool make, std::string &error) const;

   std::string fPath;
   dev_t fDev = 0;
   ino_t fIno = 0;
   bool fMade = false;
};

} // namespace CompareRunsLib

#endif
