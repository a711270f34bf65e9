// Writing files so that a failed write never leaves a half-written file under
// the final name, and nothing is written through a link; and the loops that
// write or read all bytes of an open file.
#ifndef DRAWLIST_FILEWRITER_H
#define DRAWLIST_FILEWRITER_H

#include "TString.h"

#include <string>
#include <sys/types.h>

namespace DrawListLib {

/// Writes `bytes` to a temporary of its own in the folder of `path`, named
/// "<name>.part-XXXXXX" with a random suffix and created exclusively (never
/// through a symbolic link, never another session's), flushes it to the disk
/// and renames it to `path`, replacing an older file or a link standing there
/// (the link itself, not what it points to). On failure (folder not writable,
/// disk full, ...) says so with ROOT's Error at the location `who` (the
/// procedure or part that writes), naming `path`, removes the temporary,
/// leaves an older `path` untouched and returns false.
bool WriteFileReplacing(const TString &path, const std::string &bytes, const char *who);

/// The modes files and folders are created with; the user's umask takes
/// away what it denies, so a group-writable umask (002) in a shared folder
/// lets every member of the group publish there.
constexpr mode_t kFileMode = 0666;
constexpr mode_t kFolderMode = 0777;

/// Suffix that every temporary of WriteFileReplacing carries after the final
/// name, before its random part.
constexpr const char *kTemporarySuffix = ".part-";

/// Removes the temporaries "<name>.part-*" that sessions killed while writing
/// `path` left behind; call it only while no one else can be writing `path`.
void RemoveLeftTemporaries(const TString &path);

/// The same for the file `name` of the folder open as `dirFd`.
void RemoveLeftTemporariesAt(int dirFd, const TString &name);

/// Makes the folder `path`, which will hold the files of the page `page`,
/// unless it exists; Error at `who` naming both and false when it cannot be
/// made, is not a folder, or is a symbolic link (never followed).
bool MakeFolder(const TString &path, const TString &page, const char *who);

/// Writes all `size` bytes of `data` to the open `fd`, going on after an
/// interruption or a short write: 0, or the errno of the first failure
/// (ENOSPC when a write takes nothing).
int WriteAll(int fd, const char *data, size_t size);

/// Reads the open `fd` to its end into `bytes`: 0, or the errno of the failure.
int ReadAll(int fd, std::string &bytes);

/// Makes a new folder named `prefix` and six random letters or digits, one
/// that did not exist (mkdir fails on any name taken, a link included), with
/// the modes the umask allows; its path, or empty with errno set.
TString MakeFreshFolder(const TString &prefix);

/// True when `path` is a regular file itself (not a link to one).
bool IsPlainFile(const TString &path);

} // namespace DrawListLib

#endif
