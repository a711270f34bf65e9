#include "../inc/PadComparison.h"

#include "TBufferJSON.h"
#include "TError.h"
#include "TH1.h"
#include "THStack.h"
#include "TLegend.h"
#include "TLegendEntry.h"
#include "TList.h"
#include "TVirtualPad.h"

#include <algorithm>
#include <memory>

namespace DrawListLib {

namespace {

/// The pad's first stack and first legend, or false when it has not both.
bool StackAndLegend(TVirtualPad *pad, THStack *&stack, TLegend *&legend)
{
   stack = nullptr;
   legend = nullptr;
   if (!pad || !pad->GetListOfPrimitives())
      return false;
   TIter next(pad->GetListOfPrimitives());
   while (TObject *obj = next()) {
      if (!stack && obj->InheritsFrom(THStack::Class()))
         stack = static_cast<THStack *>(obj);
      else if (!legend && obj->InheritsFrom(TLegend::Class()))
         legend = static_cast<TLegend *>(obj);
   }
   return stack && legend && stack->GetHists() && stack->GetHists()->GetSize() > 0;
}

/// The stack's histograms in the order they were added (file-index order).
std::vector<TH1 *> StackHistograms(THStack *stack)
{
   std::vector<TH1 *> hists;
   TIter next(stack->GetHists());
   while (TObject *obj = next())
      if (obj->InheritsFrom(TH1::Class()))
         hists.push_back(static_cast<TH1 *>(obj));
   return hists;
}

TString LegendLabel(TLegend *legend, const TH1 *h)
{
   TIter next(legend->GetListOfPrimitives());
   while (TObject *e = next())
      if (static_cast<TLegendEntry *>(e)->GetObject() == h)
         return static_cast<TLegendEntry *>(e)->GetLabel();
   return "";
}

/// Same dimension and bins on every axis: only then do the tests compare bin by bin.
bool SameBinning(const TH1 *a, const TH1 *b)
{
   return a->GetDimension() == b->GetDimension() && a->GetNbinsX() == b->GetNbinsX() &&
          a->GetNbinsY() == b->GetNbinsY() && a->GetNbinsZ() == b->GetNbinsZ();
}

/// Keeps new histograms out of ROOT's current directory while it lives.
struct TNoDirectory {
   TNoDirectory() : fOld(TH1::AddDirectoryStatus()) { TH1::AddDirectory(kFALSE); }
   ~TNoDirectory() { TH1::AddDirectory(fOld); }
   Bool_t fOld;
};

} // namespace

bool TPadComparison::Flagged() const
{
   return std::any_of(files.begin(), files.end(), [](const TFileComparison &f) { return f.Flagged(); });
}

Double_t TPadComparison::Worst() const
{
   Double_t worst = 2;
   for (const TFileComparison &f : files)
      if (f.state == TFileComparison::kTested)
         worst = std::min({worst, f.ks, f.chi2});
   return worst;
}

bool ComparePad(TVirtualPad *pad, TPadComparison &out)
{
   THStack *stack;
   TLegend *legend;
   if (!StackAndLegend(pad, stack, legend))
      return false;
   out.name = stack->GetName();
   out.files.clear();
   const std::vector<TH1 *> hists = StackHistograms(stack);
   TH1 *first = hists.empty() ? nullptr : hists.front();
   for (TH1 *h : hists) {
      TFileComparison f;
      f.label = LegendLabel(legend, h);
      f.histogram = h->GetName();
      f.entries = h->GetEntries();
      if (h == first) {
         f.state = TFileComparison::kReference;
      } else if (!SameBinning(h, first)) {
         f.state = TFileComparison::kOtherBinning;
      } else if (h->Integral() <= 0 || first->Integral() <= 0) {
         f.state = TFileComparison::kEmpty;
      } else {
         f.state = TFileComparison::kTested;
         // Scaled histograms carry their own errors: weighted in ROOT's chi2 test.
         TString chi2Option = first->GetSumw2N() ? "W" : "U";
         chi2Option += h->GetSumw2N() ? "W" : "U";
         // Both tests tell of few entries or empty bins through ROOT's
         // messages; the console must stay as the procedure left it.
         const Int_t level = gErrorIgnoreLevel;
         gErrorIgnoreLevel = kFatal;
         f.ks = h->KolmogorovTest(first);
         f.chi2 = first->Chi2Test(h, chi2Option);
         gErrorIgnoreLevel = level;
      }
      out.files.push_back(f);
   }
   return true;
}

std::string RatioJson(TVirtualPad *pad)
{
   THStack *stack;
   TLegend *legend;
   if (!StackAndLegend(pad, stack, legend))
      return {};
   const std::vector<TH1 *> hists = StackHistograms(stack);
   if (hists.size() < 2)
      return {};
   TH1 *first = hists.front();
   const TString firstLabel = LegendLabel(legend, first);
   THStack ratios(TString(stack->GetName()) + "_ratio",
                  TString::Format("%s / %s", stack->GetTitle(), firstLabel.Length() ? firstLabel.Data() : "first file"));
   std::vector<std::unique_ptr<TH1>> owned;
   TNoDirectory noDirectory;
   for (size_t l = 1; l < hists.size(); ++l) {
      TH1 *h = hists[l];
      if (!SameBinning(h, first))
         continue;
      std::unique_ptr<TH1> r(static_cast<TH1 *>(h->Clone(TString::Format("%s_ratio%zu", h->GetName(), l))));
      // The copy's statistics box and fits describe the histogram, not the ratio.
      r->GetListOfFunctions()->Delete();
      r->SetStats(kFALSE);
      // A displayed range set for the histogram (the cap of time widths) is not the ratio's.
      r->SetMaximum();
      r->SetMinimum();
      if (!r->GetSumw2N())
         r->Sumw2();
      // Uncorrelated errors: the first file's and this file's, both propagated.
      r->Divide(first);
      r->SetTitle(TString::Format("%s / %s", LegendLabel(legend, h).Data(), firstLabel.Data()));
      // Kept in the data for readers of the JSON; JSROOT draws a stack with axes of its own.
      r->GetYaxis()->SetTitle(TString::Format("ratio to %s", firstLabel.Length() ? firstLabel.Data() : "the first file"));
      ratios.Add(r.get());
      owned.push_back(std::move(r));
   }
   if (owned.empty())
      return {};
   const TString json =
      TBufferJSON::ConvertToJSON(&ratios, THStack::Class(), TBufferJSON::kNoSpaces + TBufferJSON::kSameSuppression);
   ratios.GetHists()->Clear("nodelete");
   return std::string(json.Data(), json.Length());
}

} // namespace DrawListLib
