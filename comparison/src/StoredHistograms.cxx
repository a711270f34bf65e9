#include "../inc/StoredHistograms.h"

#include "TClass.h"
#include "TH1.h"
#include "TList.h"
#include "TROOT.h"

#include <memory>
#include <unordered_map>

namespace CompareRunsLib {

namespace {

/// What a histogram holds, cheaply: its entries and the sum of every cell.
struct TFingerprint {
   Double_t entries = 0, sum = 0;
   bool operator==(const TFingerprint &o) const { return entries == o.entries && sum == o.sum; }
};

TFingerprint FingerprintOf(const TH1 *h)
{
   TFingerprint f;
   f.entries = h->GetEntries();
   for (Int_t i = 0; i < h->GetNcells(); ++i)
      f.sum += h->GetBinContent(i);
   return f;
}

class TStoredCopies : public TObject {
public:
   static TStoredCopies &Instance()
   {
      // Never deleted: it must outlive every histogram ROOT may delete at exit.
      static TStoredCopies *instance = new TStoredCopies;
      return *instance;
   }
   struct TEntry {
      std::unique_ptr<TH1> copy;
      TFingerprint drawn;
   };
   std::unordered_map<const TObject *, TEntry> entries;
   void RecursiveRemove(TObject *obj) override { entries.erase(obj); }

private:
   TStoredCopies() { gROOT->GetListOfCleanups()->Add(this); }
};

/// A copy of the bins, errors and axes without functions (TH1::Copy leaves
/// them; some crash ROOT's formula streamer), in no directory and no clean-up.
TH1 *BareCopy(const TH1 *h)
{
   const Bool_t add = TH1::AddDirectoryStatus();
   TH1::AddDirectory(kFALSE);
   TH1 *c = static_cast<TH1 *>(h->IsA()->New());
   TH1::AddDirectory(add);
   if (!c)
      return nullptr;
   h->Copy(*c);
   c->SetDirectory(nullptr);
   c->ResetBit(kMustCleanup);
   return c;
}

} // namespace

void KeepStored(TH1 *h)
{
   if (!h)
      return;
   TStoredCopies &s = TStoredCopies::Instance();
   auto it = s.entries.find(h);
   if (it != s.entries.end() && it->second.drawn == FingerprintOf(h))
      return;
   TH1 *copy = BareCopy(h);
   if (!copy)
      return;
   // ROOT tells the registry when the histogram goes.
   h->SetBit(kMustCleanup);
   TStoredCopies::TEntry &e = s.entries[h];
   e.copy.reset(copy);
   e.drawn = FingerprintOf(h);
}

void NoteDrawn(const TH1 *h)
{
   TStoredCopies &s = TStoredCopies::Instance();
   auto it = s.entries.find(h);
   if (it != s.entries.end())
      it->second.drawn = FingerprintOf(h);
}

const TH1 *StoredHistogram(const TH1 *h)
{
   TStoredCopies &s = TStoredCopies::Instance();
   auto it = s.entries.find(h);
   return it != s.entries.end() && it->second.copy ? it->second.copy.get() : h;
}

} // namespace CompareRunsLib
