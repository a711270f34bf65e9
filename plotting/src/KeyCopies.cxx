#include "../inc/KeyCopies.h"

#include "TDirectory.h"
#include "TH1.h"
#include "TKey.h"
#include "TString.h"

#include <unordered_map>

namespace DrawListLib {

namespace {

/// What identifies the key a copy was read from, beyond its address (which a
/// key of a file opened later may get again).
struct TCopyOfKey {
   Long64_t seek;
   Short_t cycle;
   TString name;
   TObject *copy;
};

using TCopiesOfDirectory = std::unordered_map<const TKey *, TCopyOfKey>;

/// Per directory: a pass looks up and notes keys of one directory only, in a
/// table as small as that directory, however many files the session opened.
TCopiesOfDirectory &Copies(TDirectory *dir)
{
   static std::unordered_map<TDirectory *, TCopiesOfDirectory> copies;
   return copies[dir];
}

} // namespace

TObject *EarlierCopy(TDirectory *dir, TKey *key, const std::unordered_set<const TObject *> &inMemory)
{
   TCopiesOfDirectory &copies = Copies(dir);
   auto it = copies.find(key);
   if (it == copies.end())
      return nullptr;
   const TCopyOfKey &c = it->second;
   // The copy is live only while its directory's list holds it; then it may
   // be looked at: still a histogram of the key's name, attached there.
   TObject *copy = c.copy;
   const bool same = c.seek == key->GetSeekKey() && c.cycle == key->GetCycle() &&
                     c.name == key->GetName() && inMemory.count(copy) && copy->InheritsFrom(TH1::Class()) &&
                     static_cast<TH1 *>(copy)->GetDirectory() == dir && c.name == copy->GetName();
   if (!same) {
      copies.erase(it);
      return nullptr;
   }
   return copy;
}

void RememberCopy(TDirectory *dir, TKey *key, TObject *obj)
{
   if (!obj || !obj->InheritsFrom(TH1::Class()) || static_cast<TH1 *>(obj)->GetDirectory() != dir)
      return;
   Copies(dir)[key] = TCopyOfKey{key->GetSeekKey(), key->GetCycle(), key->GetName(), obj};
}

} // namespace DrawListLib
