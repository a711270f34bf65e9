// Writing the files of a published page so that a failed write never leaves a
// half-written file under the final name.
#ifndef TQtFileWriter_h
#define TQtFileWriter_h

#include "TString.h"

#include <string>

namespace QtRootGui {

/// Writes `bytes` to "<path>.part" and renames it to `path`, replacing an
/// older file. On failure (folder not writable, disk full, ...) says so with
/// ROOT's Error, naming `path`, removes the partial file, leaves an older
/// `path` untouched and returns false.
bool WriteFileReplacing(const TString &path, const std::string &bytes);

/// Makes the folder `path`, which will hold the files of the page `page`,
/// unless it exists; Error naming both and false when it cannot be made or is
/// not a folder.
bool MakeFolder(const TString &path, const TString &page);

} // namespace QtRootGui

#endif
