#include "../inc/HistogramKey.h"

#include "TClass.h"
#include "TDirectory.h"
#include "TH1.h"
#include "TKey.h"

namespace DrawListLib {

bool IsHistogramKey(const TKey *key)
{
   if (!key)
      return false;
   TClass *cl = TClass::GetClass(key->GetClassName(), kTRUE, kTRUE);
   return cl && cl->InheritsFrom(TH1::Class());
}

TH1 *FindHistogram(TDirectory *dir, const char *name)
{
   if (!dir || !name)
      return nullptr;
   if (TObject *obj = dir->GetList() ? dir->GetList()->FindObject(name) : nullptr)
      return obj->InheritsFrom(TH1::Class()) ? static_cast<TH1 *>(obj) : nullptr;
   TKey *key = dir->GetKey(name);
   if (!IsHistogramKey(key))
      return nullptr;
   TObject *obj = key->ReadObj();
   return obj && obj->InheritsFrom(TH1::Class()) ? static_cast<TH1 *>(obj) : nullptr;
}

} // namespace DrawListLib
