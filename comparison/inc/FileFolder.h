// The folder part of a file's name, as DrawFList labels its files.
#ifndef DRAWLIST_FILEFOLDER_H
#define DRAWLIST_FILEFOLDER_H

#include "TString.h"

namespace DrawListLib {

/// Everything before the last component of `path`, without the separators
/// that end it: "run1/tpc.root" gives "run1", "a/f.root" gives "a", a bare
/// name gives ".", "/f.root" gives "/", and a URL keeps its "scheme://host"
/// ("root://host//a/f.root" gives "root://host//a"). Unlike TSystem::DirName
/// it does not take a one-letter first folder for a drive.
TString FileFolder(const TString &path);

} // namespace DrawListLib

#endif
