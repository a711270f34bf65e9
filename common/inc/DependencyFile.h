// Keeping ACLiC's dependency file of this library true from every folder.
//
// ACLiC rebuilds the library when one of the files listed in its dependency
// file (<library>_C.d beside the library) is newer than the library. rmkdepend
// writes that list in the folder of the session that builds, and an
// #include "../plotting/src/X.cxx" that happens to exist relative to that
// folder is written relative to it; ACLiC reads the list again from whatever
// folder it runs in later, where such a name is missing and its edits go
// unseen. So the library, as it loads, makes those names absolute.
#ifndef DRAWLIST_DEPENDENCYFILE_H
#define DRAWLIST_DEPENDENCYFILE_H

#include "TString.h"

namespace DrawListLib {

/// What MakeDependenciesAbsolute did to a dependency file.
enum class EDependencyFix {
   kUntouched, ///< absent, unreadable, or every name in it already absolute
   kRewritten, ///< its relative names replaced by absolute ones, whole
   kRemoved,   ///< written from another folder: removed, ACLiC writes it anew where it next runs
   kFailed     ///< could be neither rewritten nor removed (ROOT's Error says why)
};

/// Makes every relative name of a dependency in the ACLiC dependency file
/// `depFile` absolute, taking it relative to `folder`, the working folder of
/// the session that wrote the file. Each such name must then be a file inside
/// the source tree `tree`; when one is not, the file was written from another
/// folder and is removed instead. Comments, targets and ACLiC's version line
/// stay as they are; the file is replaced whole (or left as it was).
EDependencyFix MakeDependenciesAbsolute(const TString &depFile, const TString &folder, const TString &tree);

/// MakeDependenciesAbsolute for the dependency file of the loaded library
/// that holds `symbol`, written in this session's working folder; `source`
/// is the __FILE__ of a file two folders below the tree's top (<part>/src/).
void MakeLoadedDependenciesAbsolute(const void *symbol, const char *source);

} // namespace DrawListLib

#endif
