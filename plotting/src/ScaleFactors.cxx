/*
 * Keeps, by a histogram's address, the product of the factors noted for it, until ROOT announces
 * the histogram's deletion through its cleanup list.
 */
#include "../inc/ScaleFactors.h"

#include "TH1.h"
#include "TList.h"
#include "TROOT.h"

#include <unordered_map>

namespace DrawListLib {

namespace {

class TScaleFactors : public TObject {
public:
   static TScaleFactors &Instance()
   {
      // Never deleted: it must outlive every histogram ROOT may delete at exit.
      static TScaleFactors *instance = new TScaleFactors;
      return *instance;
   }
   Double_t Of(const TObject *h) const
   {
      auto it = fFactor.find(h);
      return it == fFactor.end() ? 1 : it->second;
   }
   void Note(TH1 *h, Double_t factor)
   {
      // Without this bit a deletion can go unannounced, and a later histogram at the same address
      // would inherit the factor.
      h->SetBit(kMustCleanup);
      auto it = fFactor.find(h);
      // Noting 2 and then 3 leaves 6.
      fFactor[h] = (it == fFactor.end() ? 1 : it->second) * factor;
   }
   void RecursiveRemove(TObject *obj) override { fFactor.erase(obj); }

private:
   TScaleFactors() { gROOT->GetListOfCleanups()->Add(this); }
   std::unordered_map<const TObject *, Double_t> fFactor;
};

} // namespace

void NoteScale(TH1 *h, Double_t factor)
{
   // A factor of 1 needs no entry: ScaleOf answers 1 without one.
   if (h && factor != 1)
      TScaleFactors::Instance().Note(h, factor);
}

Double_t ScaleOf(const TH1 *h)
{
   return h ? TScaleFactors::Instance().Of(h) : 1;
}

} // namespace DrawListLib
