// Deciding from a key, before reading it, whether it holds a histogram, and
// looking histograms up by name without reading anything that is not one.
//
// TKey::ReadObj hands back any payload as a TObject*, whatever its class: an
// RNTuple, a std::string or a class known only from the file's streamer info
// is no TObject, and asking it for its class crashes. The class a key names is
// therefore decided first, and only histograms are ever read.
#ifndef DRAWLIST_HISTOGRAMKEY_H
#define DRAWLIST_HISTOGRAMKEY_H

class TDirectory;
class TH1;
class TKey;

namespace DrawListLib {

/// True when the class the key names has a dictionary in this process and
/// inherits TH1. Unknown names, classes that ROOT only emulates from a file's
/// streamer info and classes known only to the interpreter give false,
/// silently. The key is not read.
bool IsHistogramKey(const TKey *key);

/// The histogram named `name` in `dir`, as TDirectory::Get finds it: the
/// object in memory first, then the newest key of that name, read only when
/// it holds a histogram. Anything else of that name gives nullptr, unread.
TH1 *FindHistogram(TDirectory *dir, const char *name);

} // namespace DrawListLib

#endif
