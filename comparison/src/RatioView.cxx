#include "../inc/RatioView.h"
#include "../inc/PadTests.h"
#include "../inc/HistogramTests.h"
#include "../inc/QuietRoot.h"

#include "../../plotting/inc/CoarseCopy.h"
#include "../../plotting/inc/FunctionsAside.h"

#include "TBufferJSON.h"
#include "TClass.h"
#include "TH1.h"
#include "TH2Poly.h"
#include "THStack.h"
#include "TLine.h"
#include "TList.h"
#include "TVirtualPad.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace DrawListLib {

namespace {

using CompareRunsLib::TQuietRoot;

bool SameBinning(const TH1 *a, const TH1 *b)
{
   std::string why;
   return CompareRunsLib::SameBinning(*a, *b, why);
}

/// A copy of `h`'s bins, axes and attributes under `name`, without its
/// statistics box and fits: TH1::Copy leaves the list of functions alone, so
/// none is streamed (some crash ROOT's TFormula streamer) or deleted. Never
/// shown, it is kept out of ROOT's clean-ups: deleting it walks no pad,
/// stack or file.
TH1 *NewCopy(const TH1 *h, const TString &name)
{
   TH1 *r = static_cast<TH1 *>(h->IsA()->New());
   if (!r)
      return nullptr;
   h->Copy(*r);
   r->ResetBit(kMustCleanup);
   r->SetName(name);
   return r;
}

/// Keeps new histograms out of ROOT's current directory while it lives.
struct TNoDirectory {
   TNoDirectory() : fOld(TH1::AddDirectoryStatus()) { TH1::AddDirectory(kFALSE); }
   ~TNoDirectory() { TH1::AddDirectory(fOld); }
   Bool_t fOld;
};

/// The entries a bin stands for: its content over its error, squared, which
/// scaling leaves as it is (the content itself where errors are Poisson's).
Double_t EffectiveEntries(const TH1 *h, Int_t bin)
{
   const Double_t c = h->GetBinContent(bin), e = h->GetBinError(bin);
   return e > 0 ? c * c / (e * e) : 0;
}

} // namespace

/// Bins with fewer entries than this in either file do not set a ratio view's range.
constexpr Double_t kRatioBinEntries = 10;

/// The y range of a 1-D ratio view: the ratios of the bins where both files
/// hold at least kRatioBinEntries entries, and 1, with a tenth of the span
/// as margin (at least 0.02 on each side of 1). A tail bin of a few entries
/// (a ratio of 50 where the others sit near 1) does not set it: its point
/// lies outside the frame. False where no bin holds enough in both files.
bool RatioRange(const std::vector<TRatioOf> &ratios, const TH1 *first, Double_t &low, Double_t &high)
{
   low = high = 1;
   bool any = false;
   for (const TRatioOf &r : ratios)
      for (Int_t b = 1; b <= r.ratio->GetNbinsX(); ++b) {
         const Double_t q = r.ratio->GetBinContent(b);
         if (!std::isfinite(q) || EffectiveEntries(first, b) < kRatioBinEntries ||
             EffectiveEntries(r.histogram, b) < kRatioBinEntries)
            continue;
         low = std::min(low, q);
         high = std::max(high, q);
         any = true;
      }
   if (!any)
      return false;
   const Double_t margin = 0.1 * (high - low);
   low = std::min(low - margin, 0.98);
   high = std::max(high + margin, 1.02);
   // Ratios of counts are never negative: no room below 0 is wasted.
   if (low < 0)
      low = 0;
   return true;
}

namespace {

/// The ratio view's JSON with the histograms' bins merged by `shrink` (1: as
/// they are); `note` says what was merged.
std::string RatioJsonOf(const TString &stackName, const TString &stackTitle, const std::vector<TH1 *> &hists,
                        const std::vector<TString> &labels, Double_t shrink, TString &note)
{
   TH1 *drawnFirst = hists.front();
   const TString firstLabel = labels.front();
   // Made without the named constructor, which would enter the stack in
   // ROOT's list of clean-ups for its short life.
   THStack ratios;
   ratios.SetNameTitle(stackName + "_ratio",
                       TString::Format("%s / %s", stackTitle.Data(), firstLabel.Length() ? firstLabel.Data() : "first file"));
   std::vector<std::unique_ptr<TH1>> owned;
   std::vector<const TH1 *> divided; ///< the histogram of each of `owned`
   TNoDirectory noDirectory;
   // Merged bins: both histograms merged alike, then divided.
   const TMergeFactors k = shrink > 1 ? MergeFactors(drawnFirst, shrink) : TMergeFactors{1, 1, 1};
   std::vector<std::unique_ptr<TH1>> merged;
   auto coarse = [&](TH1 *h) -> TH1 * {
      // The ratio needs no functions: none are copied to the merged copy.
      TFunctionsAside aside(h);
      TH1 *c = CoarseCopy(h, k);
      if (!c)
         return h;
      // Rebin copies the histogram's bits: never shown, the copy leaves
      // without a walk through ROOT's clean-ups.
      c->ResetBit(kMustCleanup);
      merged.emplace_back(c);
      return c;
   };
   TH1 *first = coarse(drawnFirst);
   note = first != drawnFirst ? MergeNote(drawnFirst, k) : TString();
   for (size_t l = 1; l < hists.size(); ++l) {
      if (!SameBinning(hists[l], drawnFirst))
         continue;
      TH1 *h = coarse(hists[l]);
      std::unique_ptr<TH1> r(NewCopy(h, TString::Format("%s_ratio%zu", h->GetName(), l)));
      if (!r)
         continue;
      r->SetStats(kFALSE);
      // A displayed range set for the histogram (the cap of time widths) is not the ratio's.
      r->SetMaximum();
      r->SetMinimum();
      if (!r->GetSumw2N())
         r->Sumw2();
      // Uncorrelated errors: the first file's and this file's, both propagated.
      // A division ROOT warns about is left out, its warning off the console.
      {
         TQuietRoot quiet;
         if (!r->Divide(first) || quiet.Complained())
            continue;
      }
      r->SetTitle(TString::Format("%s / %s", labels[l].Data(), firstLabel.Data()));
      // Kept in the data for readers of the JSON; JSROOT draws a stack with axes of its own.
      r->GetYaxis()->SetTitle(TString::Format("ratio to %s", firstLabel.Length() ? firstLabel.Data() : "the first file"));
      ratios.Add(r.get());
      owned.push_back(std::move(r));
      divided.push_back(h);
   }
   if (owned.empty())
      return {};
   std::unique_ptr<TLine> one;
   if (first->GetDimension() == 1) {
      std::vector<TRatioOf> of;
      for (size_t i = 0; i < owned.size(); ++i)
         of.push_back({owned[i].get(), divided[i]});
      Double_t low, high;
      if (RatioRange(of, first, low, high)) {
         ratios.SetMinimum(low);
         ratios.SetMaximum(high);
      }
      // The line of equal contents, drawn with the first ratio.
      one = std::make_unique<TLine>(first->GetXaxis()->GetXmin(), 1, first->GetXaxis()->GetXmax(), 1);
      one->SetLineStyle(2);
      one->SetLineColor(kGray + 2);
      owned.front()->GetListOfFunctions()->AddFirst(one.get());
   }
   // The data carry the bits of the histograms the ratios come from, as
   // they always have; the copies leave without them.
   for (const std::unique_ptr<TH1> &r : owned)
      r->SetBit(kMustCleanup, drawnFirst->TestBit(kMustCleanup));
   const TString json =
      TBufferJSON::ConvertToJSON(&ratios, THStack::Class(), TBufferJSON::kNoSpaces + TBufferJSON::kSameSuppression);
   ratios.GetHists()->Clear("nodelete");
   for (const std::unique_ptr<TH1> &r : owned)
      r->ResetBit(kMustCleanup);
   if (one)
      owned.front()->GetListOfFunctions()->Remove(one.get());
   return std::string(json.Data(), json.Length());
}

} // namespace

std::string RatioJson(TVirtualPad *pad, size_t maxBytes, TString *coarser)
{
   if (coarser)
      *coarser = "";
   std::vector<TH1 *> hists;
   std::vector<TString> labels;
   TString stackName;
   // Only a stack's histograms can be drawn as one again.
   if (!OverlaidHistograms(pad, hists, labels, &stackName) || stackName.IsNull() || hists.size() < 2 ||
       hists.front()->InheritsFrom(TH2Poly::Class()))
      return {};
   TString stackTitle;
   TIter next(pad->GetListOfPrimitives());
   while (TObject *obj = next())
      if (obj->InheritsFrom(THStack::Class())) {
         stackTitle = obj->GetTitle();
         break;
      }
   TString note;
   std::string json = RatioJsonOf(stackName, stackTitle, hists, labels, 1, note);
   // Too large to draw quickly, in bytes or in bins: merged bins, coarser
   // each round, until it fits.
   const Double_t cells = Double_t(hists.front()->GetNcells()) * (hists.size() - 1);
   Double_t shrink = 1;
   if (maxBytes && json.size() > maxBytes)
      shrink = 1.25 * json.size() / maxBytes;
   if (maxBytes && !json.empty() && cells > kLiveCells)
      shrink = std::max(shrink, cells / kLiveCells);
   for (; shrink > 1 && shrink < 1e9; shrink *= 2) {
      std::string smaller = RatioJsonOf(stackName, stackTitle, hists, labels, shrink, note);
      if (smaller.empty() || note.IsNull())
         break;
      json.swap(smaller);
      if (coarser)
         *coarser = note;
      if (json.size() <= maxBytes)
         break;
   }
   return json;
}

} // namespace DrawListLib
