// File names for published canvases. A canvas name comes from user input; the
// stem made from it is safe to use as a file name in the publishing folder.
#ifndef DRAWLIST_FILESTEM_H
#define DRAWLIST_FILESTEM_H

#include "TString.h"

namespace DrawListLib {

/// The file stem of a canvas name, one-to-one: letters, digits and "_" stay,
/// every other byte becomes "+XX" (upper-case hex). The stem therefore never
/// holds "/", ".", a control character or a blank, never begins with a dot,
/// and "<stem>.<anything>" can never be another canvas's stem. The empty name
/// gives "+" (no other name does: a "+" is always followed by two hex digits).
/// The names of the folder's own pages, "index" and "compare", have their
/// first letter escaped too ("+69ndex"), so no canvas page is one of them.
/// A stem too long for a file name keeps its first part and ends with "+h"
/// and the name's MD5 (lower-case hex, which no plain stem holds after "+").
TString FileStem(const char *canvasName);

/// Longest stem FileStem returns, in bytes; leaves room for suffixes such as
/// ".files" or ".html.part-XXXXXX" within the usual 255-byte limit of a file name.
constexpr Ssiz_t kMaxStemLength = 200;

} // namespace DrawListLib

#endif
