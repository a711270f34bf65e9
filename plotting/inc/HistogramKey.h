// Deciding from a key, before reading it, whether it holds a histogram, and
// looking histograms up by name without reading anything that is not one.
#ifndef DRAWLIST_HISTOGRAMKEY_H
#define DRAWLIST_HISTOGRAMKEY_H

class TDirectory;
class TH1;
class TKey;

namespace DrawListLib {

/// True when the class the key names is known to ROOT and inherits TH1. The
/// key is not read.
bool IsHistogramKey(const TKey *key);

/// The histogram named `name` in `dir`: an object in memory first, then the
/// newest key of that name that holds a histogram. Anything else of that
/// name is passed over unread; nullptr when there is no such histogram.
TH1 *FindHistogram(TDirectory *dir, const char *name);

} // namespace DrawListLib

#endif
