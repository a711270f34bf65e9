#include "../inc/HistogramKey.h"

#include "TClass.h"
#include "TDirectory.h"
#include "TH1.h"
#include "TKey.h"
#include "TList.h"

namespace DrawListLib {

bool IsHistogramKey(const TKey *key)
{
   if (!key)
      return false;
   // Quiet look-up: a name ROOT does not know is no histogram, not an error.
   TClass *cl = TClass::GetClass(key->GetClassName(), kTRUE, kTRUE);
   // Only a class with a dictionary is read. An emulated one (no definition
   // here, rebuilt from the file's streamer info) may still list TH1 among its
   // bases, but what ReadObj makes of it is no real TH1 object; one declared
   // only to the interpreter cannot be streamed.
   return cl && cl->HasDictionary() && cl->InheritsFrom(TH1::Class());
}

TH1 *FindHistogram(TDirectory *dir, const char *name)
{
   if (!dir || !name)
      return nullptr;
   if (TList *objects = dir->GetList())
      if (TObject *obj = objects->FindObject(name))
         return obj->InheritsFrom(TH1::Class()) ? static_cast<TH1 *>(obj) : nullptr;
   TKey *key = dir->GetKey(name);
   if (!IsHistogramKey(key))
      return nullptr;
   TObject *obj = key->ReadObj();
   return obj && obj->InheritsFrom(TH1::Class()) ? static_cast<TH1 *>(obj) : nullptr;
}

} // namespace DrawListLib
