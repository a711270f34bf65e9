#include "../inc/PaintGuard.h"
#include "../inc/ShownBins.h"

#include "TError.h"
#include "TH1.h"
#include "TH2Poly.h"
#include "THStack.h"
#include "TList.h"
#include "TPaveText.h"
#include "TVirtualPad.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace DrawListLib {

namespace {

/// The option as THistPainter reads it, in upper case, without "SAME".
TString Upper(const char *option)
{
   TString o(option ? option : "");
   o.ToUpper();
   o.ReplaceAll("SAME", "");
   return o;
}

/// Whether a 1-D drawing with `option` shows error bars: asked for, or by
/// default for a histogram with errors of its own (weights, a profile).
Bool_t ShowsErrors(const TH1 *h, const TString &o)
{
   if (h->GetDimension() != 1 || o.Contains("HIST"))
      return kFALSE;
   return o.Contains("E") || h->GetSumw2N() > 0 || h->InheritsFrom("TProfile");
}

} // namespace

EPaintForm PaintForm(const TH1 *h, const char *option, const TVirtualPad *pad, TString *why)
{
   if (!h)
      return EPaintForm::kAsIs;
   // Drawn "same", a histogram takes the axes it is drawn over: only what it
   // paints itself can fail.
   const Bool_t over = TString(option ? option : "").Contains("same", TString::kIgnoreCase);
   const TString o = Upper(option);
   const Int_t dim = h->GetDimension();
   // A colour scale is a value axis; a 2-D or 3-D histogram drawn otherwise
   // (boxes, scatter) has none, and ROOT paints it whatever it holds.
   const Bool_t map = dim > 1 && o.Contains("COL");
   if (dim > 1 && !map)
      return EPaintForm::kAsIs;
   const Bool_t logValues = pad && (dim == 1 ? pad->GetLogy() : map ? pad->GetLogz() : 0);
   const Bool_t errors = ShowsErrors(h, o);

   Bool_t nonFinite = kFALSE, badError = kFALSE, hugeWithError = kFALSE;
   Double_t largest = 0;
   // A polygon's error, or a bin's where errors are stored; 0 otherwise.
   const Bool_t storedErrors =
      h->InheritsFrom(TH2Poly::Class()) || h->GetSumw2N() > 0 || h->InheritsFrom("TProfile");
   ForEachShownBin(h, [&](Int_t bin) {
      const Double_t v = h->GetBinContent(bin);
      const Double_t e = storedErrors ? h->GetBinError(bin) : 0.;
      if (!std::isfinite(v)) {
         nonFinite = kTRUE;
         return true;
      }
      largest = std::max(largest, std::fabs(v));
      if (errors) {
         if (!std::isfinite(e))
            badError = kTRUE;
         else if (std::fabs(v) + std::fabs(e) > kLargestPaintable)
            hugeWithError = kTRUE;
      }
      return true;
   });
   // Maps: values that are not finite are the map scale's matter (FiniteContent).
   if (nonFinite && !map) {
      if (why)
         *why = "some of its bins are not finite";
      return EPaintForm::kNote;
   }
   if (!over && !logValues && largest > 0 && largest < kSmallestPaintable) {
      if (why)
         *why = TString::Format("its values are all below %g in size", kSmallestPaintable);
      return EPaintForm::kNote;
   }
   if (badError || (!over && logValues && hugeWithError)) {
      if (why)
         *why = badError ? "some of its errors are not finite"
                         : TString::Format("its error bars reach beyond %g", kLargestPaintable);
      return EPaintForm::kWithoutErrors;
   }
   return EPaintForm::kAsIs;
}

TString PaintOption(const char *option, EPaintForm form)
{
   TString o(option ? option : "");
   if (form == EPaintForm::kWithoutErrors)
      o += o.Length() ? " HIST" : "HIST";
   return o;
}

void WarnPaintForm(const char *procedure, const TH1 *h, EPaintForm form, const TString &why, const TString &file)
{
   // Several files may hold a histogram of this name: the file says which one.
   const TString name = file.Length() ? TString::Format("%s of %s", h->GetName(), file.Data()) : TString(h->GetName());
   if (form == EPaintForm::kNote)
      Warning(procedure, "%s is not drawn: %s, which ROOT cannot paint", name.Data(), why.Data());
   else if (form == EPaintForm::kWithoutErrors)
      Warning(procedure, "%s is drawn without error bars: %s, which ROOT cannot paint", name.Data(), why.Data());
}

void DrawPaintNote(const TH1 *h, const TString &why)
{
   TPaveText *note = new TPaveText(0.05, 0.4, 0.95, 0.6, "NDC");
   note->SetName("paint_note");
   note->AddText(TString::Format("%s is not drawn", h->GetName()));
   note->AddText(why + ", which ROOT cannot paint");
   note->SetFillColor(0);
   note->SetBit(kCanDelete);
   note->Draw();
}

Bool_t DrawPaintable(const char *procedure, TH1 *h, const char *option)
{
   TString why;
   const EPaintForm form = PaintForm(h, option, gPad, &why);
   WarnPaintForm(procedure, h, form, why);
   if (form == EPaintForm::kNote) {
      DrawPaintNote(h, why);
      return kFALSE;
   }
   h->Draw(PaintOption(option, form));
   return kTRUE;
}

namespace {

/// Settles the histograms of one list of a pad's primitives or a stack's
/// histograms; the notes for those taken off go to `notes`.
void SettleList(const char *procedure, TList *list, TVirtualPad *pad, std::vector<std::pair<TH1 *, TString>> &notes)
{
   if (!list)
      return;
   for (TObjLink *link = list->FirstLink(); link;) {
      TObjLink *next = link->Next();
      TObject *obj = link->GetObject();
      if (obj && obj->InheritsFrom(THStack::Class())) {
         SettleList(procedure, static_cast<THStack *>(obj)->GetHists(), pad, notes);
      } else if (obj && obj->InheritsFrom(TH1::Class())) {
         TH1 *h = static_cast<TH1 *>(obj);
         TString why;
         const EPaintForm form = PaintForm(h, link->GetOption(), pad, &why);
         WarnPaintForm(procedure, h, form, why);
         if (form == EPaintForm::kWithoutErrors) {
            link->SetOption(PaintOption(link->GetOption(), form));
         } else if (form == EPaintForm::kNote) {
            notes.emplace_back(h, why);
            list->Remove(link);
         }
      }
      link = next;
   }
}

} // namespace

void SettleCanvasPainting(const char *procedure, TVirtualPad *canvas)
{
   if (!canvas || !canvas->GetListOfPrimitives())
      return;
   TVirtualPad *previous = gPad;
   std::vector<TVirtualPad *> pads{canvas};
   for (size_t p = 0; p < pads.size(); p++) {
      TVirtualPad *pad = pads[p];
      TIter next(pad->GetListOfPrimitives());
      while (TObject *obj = next())
         if (obj->InheritsFrom(TVirtualPad::Class()))
            pads.push_back(static_cast<TVirtualPad *>(obj));
      std::vector<std::pair<TH1 *, TString>> notes;
      SettleList(procedure, pad->GetListOfPrimitives(), pad, notes);
      if (notes.empty())
         continue;
      pad->cd();
      for (const auto &n : notes)
         DrawPaintNote(n.first, n.second);
      pad->Modified();
   }
   if (previous)
      previous->cd();
}

} // namespace DrawListLib
