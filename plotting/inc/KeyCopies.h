// The copies that key passes leave in their directories' memory lists. A later
// pass over the same directory takes a key's copy again rather than reading
// another one, so that repeated calls over the same files do not grow.
#ifndef DRAWLIST_KEYCOPIES_H
#define DRAWLIST_KEYCOPIES_H

#include <unordered_set>

class TDirectory;
class TKey;
class TObject;

namespace DrawListLib {

/// The histogram an earlier pass read from `key` into `dir`, when it is still
/// among `inMemory` (the objects of `dir`'s memory list) under the key's
/// name; null otherwise. Nothing is dereferenced but objects of that list.
TObject *EarlierCopy(TDirectory *dir, TKey *key, const std::unordered_set<const TObject *> &inMemory);

/// Notes that `obj` was just read from `key`, when the read attached it to `dir`.
void RememberCopy(TDirectory *dir, TKey *key, TObject *obj);

} // namespace DrawListLib

#endif
