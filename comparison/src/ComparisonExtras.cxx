/*
 * Collects the comparison of each pad into fPage and turns it into the captions, badge and summary
 * record that go with a published page. ForPad adds the pads, ForPage reads their totals and
 * Published stores them under the page's name, so the calls must come in that order. Nothing here
 * empties fPage, so pads keep adding up over an object's life.
 */
#include "../inc/ComparisonExtras.h"
#include "../../publishing/inc/PadJson.h"

#include "../inc/RatioView.h"

#include "TH1.h"
#include "TSystem.h"
#include "TVirtualPad.h"

namespace DrawListLib {

// Pads that ForPad skipped are not in the total: 2 flagged among 6 compared give "2 of 6 differ".
TString DifferBadge(const TPageComparisons &page)
{
   return TString::Format("%d of %zu differ", page.FlaggedPads(), page.pads.size());
}

void TComparisonExtras::ForPad(TVirtualPad *pad, Int_t number, DrawListLib::TPadExtras &extras)
{
   TPadComparison result;
   if (!ComparePad(pad, result))
      return;
   result.pad = number;
   result.picture = extras.picture;
   for (const TFileComparison &f : result.files) {
      DrawListLib::TFileRow row;
      row.label = f.label;
      row.histogram = f.histogram;
      row.object = f.object;
      row.entries = f.entries;
      if (f.state == TFileComparison::kTested) {
         row.ks = f.ks;
         row.chi2 = f.chi2;
         row.ksLow = f.KsLow();
         row.chi2Low = f.Chi2Low();
      } else {
         // An untested file shows its state in place of numbers, with the reason appended except
         // for the reference.
         row.verdict = StateWord(f.state);
         if (f.state != TFileComparison::kReference && !f.reason.empty())
            row.verdict += TString(": ") + f.reason.c_str();
      }
      extras.files.push_back(row);
   }
   extras.failing = result.Flagged();
   extras.ratioJson = RatioJson(pad, kLivePadBytes, &extras.ratioCoarser);
   extras.ratioOption = "nostack,e";
   fPage.pads.push_back(result);
}

void TComparisonExtras::ForPage(TVirtualPad *canvas, DrawListLib::TPageExtras &extras)
{
   fPage.canvas = canvas ? canvas->GetName() : "";
   // Without compared pads, badge, weight and summary keep the values they came with.
   if (fPage.pads.empty())
      return;
   extras.badge = DifferBadge(fPage);
   extras.weight = fPage.FlaggedPads();
   extras.summary = kSummaryPage;
}

void TComparisonExtras::Published(const TString &folder, const TString &page)
{
   fPage.page = page;
   // A page that no longer compares anything leaves the summary too; any
   // publication brings an existing summary up to date (pages deleted since).
   if (fPage.pads.empty() && !HasComparisonRecord(folder, page) && gSystem->AccessPathName(folder + kSummaryPage))
      return;
   if (StoreComparisonRecord(folder, fPage))
      UpdateComparisonSummary(folder);
}

} // namespace DrawListLib
