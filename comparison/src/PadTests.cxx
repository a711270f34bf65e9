#include "../inc/PadTests.h"
#include "../inc/StoredHistograms.h"

#include "TH1.h"
#include "THStack.h"
#include "TLegend.h"
#include "TLegendEntry.h"
#include "TList.h"
#include "TROOT.h"
#include "TVirtualPad.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace DrawListLib {

namespace {

/// The pad's first stack and first legend.
void StackAndLegend(TVirtualPad *pad, THStack *&stack, TLegend *&legend)
{
   stack = nullptr;
   legend = nullptr;
   if (!pad || !pad->GetListOfPrimitives())
      return;
   TIter next(pad->GetListOfPrimitives());
   while (TObject *obj = next()) {
      if (!stack && obj->InheritsFrom(THStack::Class()))
         stack = static_cast<THStack *>(obj);
      else if (!legend && obj->InheritsFrom(TLegend::Class()))
         legend = static_cast<TLegend *>(obj);
   }
}

/// The overlays DrawFList noted, by pad; ROOT's clean-ups tell when a pad
/// or one of its histograms goes (each found through an index, not a walk).
class TPadOverlays : public TObject {
public:
   static TPadOverlays &Instance()
   {
      // Never deleted: it must outlive every pad ROOT may delete at exit.
      static TPadOverlays *instance = new TPadOverlays;
      return *instance;
   }
   struct TOverlay {
      std::vector<TH1 *> hists;
      std::vector<TString> labels;
   };
   void Note(TVirtualPad *pad, const std::vector<TH1 *> &hists, const std::vector<TString> &labels)
   {
      Forget(pad);
      pad->SetBit(kMustCleanup);
      fOverlays[pad] = {hists, labels};
      for (TH1 *h : hists) {
         h->SetBit(kMustCleanup);
         fPadsOf[h].push_back(pad);
      }
   }
   const TOverlay *Find(const TVirtualPad *pad) const
   {
      auto it = fOverlays.find(pad);
      return it == fOverlays.end() ? nullptr : &it->second;
   }
   void RecursiveRemove(TObject *obj) override
   {
      Forget(obj);
      auto it = fPadsOf.find(obj);
      if (it == fPadsOf.end())
         return;
      const std::vector<const TObject *> pads = it->second;
      fPadsOf.erase(it);
      for (const TObject *pad : pads)
         Forget(pad);
   }

private:
   TPadOverlays() { gROOT->GetListOfCleanups()->Add(this); }
   void Forget(const TObject *pad)
   {
      auto it = fOverlays.find(pad);
      if (it == fOverlays.end())
         return;
      for (TH1 *h : it->second.hists) {
         auto p = fPadsOf.find(h);
         if (p == fPadsOf.end())
            continue;
         p->second.erase(std::remove(p->second.begin(), p->second.end(), pad), p->second.end());
         if (p->second.empty())
            fPadsOf.erase(p);
      }
      fOverlays.erase(it);
   }
   std::unordered_map<const TObject *, TOverlay> fOverlays;
   std::unordered_map<const TObject *, std::vector<const TObject *>> fPadsOf;
};

TString LegendLabel(TLegend *legend, const TH1 *h)
{
   TIter next(legend->GetListOfPrimitives());
   while (TObject *e = next())
      if (static_cast<TLegendEntry *>(e)->GetObject() == h)
         return static_cast<TLegendEntry *>(e)->GetLabel();
   return "";
}

} // namespace

bool OverlaidHistograms(TVirtualPad *pad, std::vector<TH1 *> &hists, std::vector<TString> &labels, TString *stackName)
{
   hists.clear();
   labels.clear();
   THStack *stack;
   TLegend *legend;
   StackAndLegend(pad, stack, legend);
   if (stackName)
      *stackName = stack ? stack->GetName() : "";
   if (!legend)
      return false;
   const bool fromStack = stack && stack->GetHists();
   TIter next(fromStack ? stack->GetHists() : legend->GetListOfPrimitives());
   while (TObject *obj = next()) {
      if (!fromStack)
         obj = static_cast<TLegendEntry *>(obj)->GetObject();
      if (!obj || !obj->InheritsFrom(TH1::Class()))
         continue;
      // Without a stack, only what DrawFList keeps out of one: a legend of
      // fitted functions or of other histograms is no comparison.
      if (!fromStack && static_cast<TH1 *>(obj)->GetDimension() < 3)
         continue;
      hists.push_back(static_cast<TH1 *>(obj));
      labels.push_back(LegendLabel(legend, hists.back()));
   }
   if (stackName && !fromStack)
      *stackName = "";
   return !hists.empty();
}

bool TPadComparison::Flagged() const
{
   return std::any_of(files.begin(), files.end(), [](const TFileComparison &f) { return f.Flagged(); });
}

Double_t TPadComparison::Worst() const
{
   Double_t worst = 2;
   for (const TFileComparison &f : files)
      if (f.state == TFileComparison::kTested) {
         for (Double_t p : {f.ks, f.chi2})
            if (!std::isnan(p))
               worst = std::min(worst, p);
      }
      else if (f.state == TFileComparison::kFailed || f.state == TFileComparison::kOtherBinning)
         worst = -1;
   return worst;
}

const std::vector<CompareRunsLib::TTestSpec> &PadTests()
{
   static const std::vector<CompareRunsLib::TTestSpec> tests = CompareRunsLib::ShapeTests();
   return tests;
}

TFileComparison FileComparisonOf(const CompareRunsLib::TPairResult &r)
{
   using namespace CompareRunsLib;
   TFileComparison f;
   f.reason = r.reason;
   switch (r.status) {
   case EPairStatus::kOtherBinning: f.state = TFileComparison::kOtherBinning; return f;
   case EPairStatus::kUntestable: {
      // Not testable where no test ran; where one did (chi2 of a profile),
      // its probability is shown and the other's cell says it could not run.
      bool anyRan = false;
      for (const TTestResult &t : r.tests)
         anyRan = anyRan || t.verdict != EVerdict::kUntestable;
      if (!anyRan) {
         f.state = r.reason.find("empty") != std::string::npos ? TFileComparison::kEmpty : TFileComparison::kNotTestable;
         return f;
      }
      break;
   }
   default: break;
   }
   f.state = TFileComparison::kTested;
   f.ks = f.chi2 = kNotRun;
   for (const TTestResult &t : r.tests) {
      if (t.verdict == EVerdict::kFail && !std::isfinite(t.metric)) {
         // Failed without a probability: a NaN or infinite bin on one side.
         f.state = TFileComparison::kFailed;
         f.reason = t.detail;
         f.ks = f.chi2 = 0;
         return f;
      }
      // A test that could not run (ks of a profile) leaves its cell empty;
      // the other still judges the pair.
      const Double_t p = t.verdict == EVerdict::kUntestable ? kNotRun : t.metric;
      if (t.test == ETest::kKs)
         f.ks = p;
      else if (t.test == ETest::kChi2)
         f.chi2 = p;
   }
   return f;
}

void NoteOverlay(TVirtualPad *pad, const std::vector<TH1 *> &hists, const std::vector<TString> &labels)
{
   if (pad && !hists.empty() && hists.size() == labels.size())
      TPadOverlays::Instance().Note(pad, hists, labels);
}

bool ComparePad(TVirtualPad *pad, TPadComparison &out)
{
   std::vector<TH1 *> hists;
   std::vector<TString> labels;
   TString stackName;
   const bool drawn = OverlaidHistograms(pad, hists, labels, &stackName);
   // What DrawFList noted for the pad: every file's histogram, drawn or not.
   if (const TPadOverlays::TOverlay *noted = TPadOverlays::Instance().Find(pad)) {
      hists = noted->hists;
      labels = noted->labels;
   } else if (!drawn) {
      return false;
   }
   TH1 *first = hists.front();
   out.name = stackName.Length() ? stackName : TString(first->GetName());
   out.files.clear();
   // The tests weigh what was measured: the histograms as stored, before
   // the pad's scaling.
   const TH1 *storedFirst = CompareRunsLib::StoredHistogram(first);
   for (size_t l = 0; l < hists.size(); ++l) {
      TH1 *h = hists[l];
      TFileComparison f;
      if (h != first)
         f = FileComparisonOf(CompareRunsLib::ComparePair(*storedFirst, *CompareRunsLib::StoredHistogram(h), PadTests()));
      f.label = labels[l];
      f.histogram = h->GetName();
      f.object = h;
      f.entries = h->GetEntries();
      out.files.push_back(f);
   }
   return true;
}

} // namespace DrawListLib
