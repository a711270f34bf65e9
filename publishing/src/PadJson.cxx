#include "../inc/PadJson.h"
#include "../inc/PageEngineName.h"

#include "../../plotting/inc/CoarseCopy.h"

#include "TBufferJSON.h"
#include "TClass.h"
#include "TError.h"
#include "TH1.h"
#include "THStack.h"
#include "TLegend.h"
#include "TLegendEntry.h"
#include "TList.h"
#include "TVirtualPad.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace DrawListLib {

namespace {

/// Histograms with fewer cells than this are never merged: they cost little.
constexpr Int_t kSmallHistogram = 10000;

std::string Json(TVirtualPad *pad)
{
   // Compact 23: no blanks, and equal neighbours (the empty bins of a sparse
   // 2-D histogram) folded; a third of the plain size and faster to write.
   // Base64 (33) is larger here: most bins of these histograms are empty.
   const TString json = TBufferJSON::ConvertToJSON(pad, pad->IsA(), TBufferJSON::kNoSpaces + TBufferJSON::kSameSuppression);
   return std::string(json.Data(), json.Length());
}

/// The cells of the histograms a TCoarserPad would merge: drawn or in a stack.
Double_t LargeCells(TVirtualPad *pad)
{
   Double_t cells = 0;
   auto count = [&cells](TList *list) {
      TIter next(list);
      while (TObject *obj = next())
         if (obj->InheritsFrom(TH1::Class()) && static_cast<TH1 *>(obj)->GetNcells() >= kSmallHistogram)
            cells += static_cast<TH1 *>(obj)->GetNcells();
   };
   count(pad->GetListOfPrimitives());
   TIter next(pad->GetListOfPrimitives());
   while (TObject *obj = next())
      if (obj->InheritsFrom(THStack::Class()) && static_cast<THStack *>(obj)->GetHists())
         count(static_cast<THStack *>(obj)->GetHists());
   return cells;
}

/// While it lives, the pad's large histograms (drawn, in a stack, named by a
/// legend) are coarser copies; the originals are put back in the same places
/// when it ends, so the pad is as it was for everything after.
class TCoarserPad {
public:
   TCoarserPad(TVirtualPad *pad, Double_t shrink)
   {
      TIter next(pad->GetListOfPrimitives());
      while (TObject *obj = next())
         if (obj->InheritsFrom(THStack::Class()) && static_cast<THStack *>(obj)->GetHists())
            Swap(static_cast<THStack *>(obj)->GetHists(), shrink);
      Swap(pad->GetListOfPrimitives(), shrink);
      // Legends name the same objects: they are given the copies too, or
      // the originals would be written whole beside them.
      TIter legends(pad->GetListOfPrimitives());
      while (TObject *obj = legends())
         if (obj->InheritsFrom(TLegend::Class()) && static_cast<TLegend *>(obj)->GetListOfPrimitives()) {
            TIter entries(static_cast<TLegend *>(obj)->GetListOfPrimitives());
            while (TObject *e = entries()) {
               TLegendEntry *entry = static_cast<TLegendEntry *>(e);
               for (const TSwap &s : fSwaps)
                  if (entry->GetObject() == s.original) {
                     fEntries.push_back({entry, s.original});
                     entry->SetObject(s.copy.get());
                     break;
                  }
            }
         }
   }
   ~TCoarserPad()
   {
      for (const TEntry &e : fEntries)
         e.entry->SetObject(e.original);
      for (const TSwap &s : fSwaps) {
         s.link->SetObject(s.original);
         // The copies carried the originals' bits into the data; shown
         // nowhere now, they and their boxes leave without a walk through
         // ROOT's clean-ups.
         s.copy->ResetBit(kMustCleanup);
         TIter next(s.copy->GetListOfFunctions());
         while (TObject *obj = next())
            obj->ResetBit(kMustCleanup);
      }
   }
   TCoarserPad(const TCoarserPad &) = delete;
   TCoarserPad &operator=(const TCoarserPad &) = delete;

   /// What was merged, said of the largest histogram; empty when nothing was.
   TString Note() const { return fNote; }

private:
   struct TSwap {
      TObjLink *link;
      TH1 *original;
      std::unique_ptr<TH1> copy;
   };
   struct TEntry {
      TLegendEntry *entry;
      TObject *original;
   };

   void Swap(TList *list, Double_t shrink)
   {
      for (TObjLink *link = list->FirstLink(); link; link = link->Next()) {
         TObject *obj = link->GetObject();
         if (!obj || !obj->InheritsFrom(TH1::Class()))
            continue;
         TH1 *h = static_cast<TH1 *>(obj);
         if (h->GetNcells() < kSmallHistogram)
            continue;
         const TMergeFactors k = MergeFactors(h, shrink);
         std::unique_ptr<TH1> copy(CoarseCopy(h, k));
         if (!copy)
            continue;
         if (h->GetNcells() > fLargest) {
            fLargest = h->GetNcells();
            fNote = MergeNote(h, k);
         }
         link->SetObject(copy.get());
         fSwaps.push_back({link, h, std::move(copy)});
      }
   }

   std::vector<TSwap> fSwaps;
   std::vector<TEntry> fEntries;
   Int_t fLargest = 0;
   TString fNote;
};

} // namespace

std::string PadJson(TVirtualPad *pad, size_t maxBytes, TString *coarser)
{
   if (coarser)
      *coarser = "";
   if (!pad)
      return {};
   std::string json = Json(pad);
   // Too large to draw quickly, in bytes or in bins: the pad's large
   // histograms, coarser each round, until it fits (or nothing more can be merged).
   Double_t shrink = 1;
   if (maxBytes && json.size() > maxBytes)
      shrink = 1.25 * json.size() / maxBytes;
   if (maxBytes && LargeCells(pad) > kLiveCells)
      shrink = std::max(shrink, LargeCells(pad) / kLiveCells);
   for (; shrink > 1 && shrink < 1e9; shrink *= 2) {
      TCoarserPad coarse(pad, shrink);
      if (coarse.Note().IsNull())
         break;
      std::string smaller = Json(pad);
      if (smaller.empty())
         break;
      json.swap(smaller);
      if (coarser)
         *coarser = coarse.Note();
      if (json.size() <= maxBytes)
         break;
   }
   if (json.empty()) {
      Error(kPageEngine, "could not write the pad %s as JSON", pad->GetName());
      return {};
   }
   return json;
}

namespace {

std::string DataScript(const char *global, int padNumber, const std::string &json)
{
   std::string script = std::string("(window.") + global + "=window." + global + "||{})[" + std::to_string(padNumber) + "]=";
   script.reserve(script.size() + json.size() + 3);
   // JSON is a JavaScript expression; the file is loaded by src, never put
   // inside the page, so a "</script>" in a title cannot end anything.
   script += json;
   script += ";\n";
   return script;
}

} // namespace

std::string PadDataScript(int padNumber, const std::string &json)
{
   return DataScript("QtRootGuiPads", padNumber, json);
}

std::string RatioDataScript(int padNumber, const std::string &json)
{
   return DataScript("QtRootGuiRatios", padNumber, json);
}

} // namespace DrawListLib
