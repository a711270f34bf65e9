#include "../inc/HistSelection.h"
#include "../inc/HistogramKey.h"
#include "../inc/KeyCopies.h"
#include "../inc/KeyPrefetch.h"

#include "TClass.h"
#include "TDirectory.h"
#include "TH1.h"
#include "TKey.h"
#include "TList.h"

namespace DrawListLib {

namespace {

Bool_t IsMultiFile(ESelectionVariant v)
{
   return v == ESelectionVariant::kDrawFList || v == ESelectionVariant::kDrawF2List;
}

Bool_t HasEntries(TObject *obj)
{
   return IsHistogram(obj) && static_cast<TH1 *>(obj)->GetEntries() > 0;
}

} // namespace

Bool_t IsHistogram(const TObject *obj)
{
   return obj && obj->IsA()->InheritsFrom("TH1");
}

TString MakeCanvasName(const Char_t *pattern, const Char_t *ctitle, ESelectionVariant variant)
{
   TString name(pattern);
   name += ctitle;
   // The order matters: each removal works on what the one before left.
   if (IsMultiFile(variant)) {
      name.ReplaceAll(".*", "");
      name.ReplaceAll("^", "");
      name.ReplaceAll("$", "");
      name.ReplaceAll("*", "");
   } else {
      name.ReplaceAll("^", "");
      name.ReplaceAll(".*", "");
      name.ReplaceAll("*", "");
   }
   return name;
}

THistSelection::THistSelection(const Char_t *pattern, const Char_t *ctitle, ESelectionVariant variant)
   : patt(pattern), reg(pattern), cTitle(MakeCanvasName(pattern, ctitle, variant)), array(16, 0),
     fVariant(variant), fAcceptAll(patt == "*"), fUsable(kTRUE)
{
   // "*" is no valid expression; it accepts every name and never reaches PCRE.
   if (!fAcceptAll)
      fUsable = reg.CompileNow();
}

Bool_t THistSelection::NameMatches(const TString &name)
{
   return fAcceptAll || name.Contains(reg);
}

Bool_t THistSelection::AcceptsName(const TString &name)
{
   if (fVariant == ESelectionVariant::kDrawLaser && name.Contains("_"))
      return kFALSE;
   return NameMatches(name);
}

void THistSelection::Add(TObject *hist)
{
   array.Add(hist);
   fNames.insert(hist->GetName());
}

void THistSelection::Take(TObject *hist, Bool_t multiFile, Int_t &nh)
{
   // The multi-file scan counts every histogram that passed, then keeps the
   // first of each name; DrawList and DrawLaser keep every one they are given.
   if (multiFile) {
      ++nh;
      if (HoldsName(hist->GetName()))
         return;
   }
   Add(hist);
}

std::vector<TKey *> THistSelection::KeysToRead(TList *listOfKeys, Bool_t multiFile)
{
   std::vector<TKey *> keys;
   TIter next(listOfKeys);
   while (TKey *key = static_cast<TKey *>(next())) {
      TString Name = key->GetName();
      if (!AcceptsName(Name))
         continue;
      // A name the memory pass kept is not read again by DrawList or DrawLaser.
      if (!multiFile && HoldsName(Name))
         continue;
      // Only a key of a histogram class is read: the payload of any other
      // class may be no TObject at all.
      if (!IsHistogramKey(key))
         continue;
      keys.push_back(key);
   }
   return keys;
}

Bool_t THistSelection::Collect(TDirectory *dir, Int_t &nh)
{
   nh = 0;
   if (!fUsable || !dir)
      return kFALSE;
   TList *listOfKeys = dir->GetListOfKeys();
   TList *listOfObjects = dir->GetList();
   if (!listOfKeys && !listOfObjects)
      return kFALSE;
   const Bool_t multiFile = IsMultiFile(fVariant);

   std::unordered_set<const TObject *> inMemory;
   if (listOfObjects) {
      TIter next(listOfObjects);
      while (TObject *obj = next()) {
         inMemory.insert(obj);
         TString Name = obj->GetName();
         if (AcceptsName(Name) && HasEntries(obj))
            Take(obj, multiFile, nh);
      }
   }

   if (listOfKeys) {
      // The keys are chosen once: the same list is fetched ahead from a
      // remote file and then read, in its order. A key an earlier call read
      // gives the copy that call left in memory, as it is now, and is not
      // fetched: the memory list holds one copy per key, however many calls.
      const std::vector<TKey *> keys = KeysToRead(listOfKeys, multiFile);
      std::vector<TObject *> copies(keys.size(), nullptr);
      std::vector<TKey *> unread;
      for (size_t k = 0; k < keys.size(); k++)
         if (!(copies[k] = EarlierCopy(dir, keys[k], inMemory)))
            unread.push_back(keys[k]);
      TKeyPrefetch prefetch(dir, unread);
      for (size_t k = 0; k < keys.size(); k++) {
         TKey *key = keys[k];
         // One name is read at most once: later cycles stay unread.
         if (!multiFile && HoldsName(key->GetName()))
            continue;
         TObject *obj = copies[k];
         if (!obj) {
            obj = key->ReadObj();
            RememberCopy(dir, key, obj);
         }
         if (HasEntries(obj))
            Take(obj, multiFile, nh);
      }
   }
   return kTRUE;
}

} // namespace DrawListLib
