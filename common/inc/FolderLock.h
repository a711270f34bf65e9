// An exclusive lock of a publishing folder, held while files shared by every
// page of the folder (the index, summaries) are rebuilt, so that sessions
// publishing into one folder at once take turns.
#ifndef DRAWLIST_FOLDERLOCK_H
#define DRAWLIST_FOLDERLOCK_H

#include "TString.h"

namespace DrawListLib {

/// Holds flock(LOCK_EX) on "<folder>/<fileName>" from construction to
/// destruction: FileName() for the folder's shared files, another name for
/// one page of the folder. The lock file is never followed through a
/// symlink; when it cannot be opened or locked, ROOT's Error at the location
/// `who` (the procedure or part that locks) names it and IsLocked() is false.
class TFolderLock {
public:
   TFolderLock(const TString &folder, const char *fileName, const char *who);
   ~TFolderLock();
   TFolderLock(const TFolderLock &) = delete;
   TFolderLock &operator=(const TFolderLock &) = delete;

   bool IsLocked() const { return fFd >= 0; }

   /// The lock file's name inside its folder.
   static const char *FileName() { return "index.lock"; }

private:
   int fFd = -1;
};

} // namespace DrawListLib

#endif
