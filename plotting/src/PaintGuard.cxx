#include "../inc/PaintGuard.h"
#include "../inc/ShownBins.h"

#include "TError.h"
#include "TF1.h"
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

/// The first function of `h`'s list drawn with it that ROOT cannot paint on `pad`.
const TF1 *UnpaintableFunction(const TH1 *h, const TVirtualPad *pad, TString *why)
{
   TList *functions = h->GetListOfFunctions();
   if (!functions || h->GetDimension() != 1 || !pad || !pad->GetLogy())
      return nullptr;
   TIter next(functions);
   while (TObject *obj = next()) {
      if (!obj->InheritsFrom(TF1::Class()) || obj->TestBit(TF1::kNotDraw))
         continue;
      const TF1 *f = static_cast<const TF1 *>(obj);
      if (!CurvePaintable(f, pad, why))
         return f;
   }
   return nullptr;
}

} // namespace

Bool_t CurvePaintable(const TF1 *f, const TVirtualPad *pad, TString *why)
{
   if (!f || !pad || !pad->GetLogy() || f->GetNdim() != 1)
      return kTRUE;
   for (Int_t i = 0; i < f->GetNpar(); i++)
      if (!std::isfinite(f->GetParameter(i))) {
         if (why)
            *why = TString::Format("parameter %d of its function %s is not finite", i, f->GetName());
         return kFALSE;
      }
   Double_t xmin, xmax;
   f->GetRange(xmin, xmax);
   const Int_t npx = std::max(f->GetNpx(), 1);
   for (Int_t i = 0; i <= npx; i++) {
      const Double_t y = const_cast<TF1 *>(f)->Eval(xmin + (xmax - xmin) * i / npx);
      if (std::isnan(y) || y == HUGE_VAL) {
         if (why)
            *why = TString::Format("its function %s has values that are not finite", f->GetName());
         return kFALSE;
      }
   }
   return kTRUE;
}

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
   Double_t largest = 0, smallest = 0; // in size, of the contents not 0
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
      if (v != 0 && (smallest == 0 || std::fabs(v) < smallest))
         smallest = std::fabs(v);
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
   // A colour scale from the tiniest to beyond single precision.
   if (map && !over && !logValues && smallest > 0 && smallest < kSmallestPaintable && largest > kLargestBesideTiny) {
      if (why)
         *why = TString::Format("its values span from below %g to beyond %g in size", kSmallestPaintable,
                                kLargestBesideTiny);
      return EPaintForm::kNote;
   }
   if (badError || (!over && logValues && hugeWithError)) {
      if (why)
         *why = badError ? "some of its errors are not finite"
                         : TString::Format("its error bars reach beyond %g", kLargestPaintable);
      return EPaintForm::kWithoutErrors;
   }
   // Drawn "HIST" already (above, or asked for), its functions are not painted.
   if (!o.Contains("HIST") && UnpaintableFunction(h, pad, why))
      return EPaintForm::kWithoutFunctions;
   return EPaintForm::kAsIs;
}

TString PaintOption(const char *option, EPaintForm form, const TH1 *h)
{
   TString o(option ? option : "");
   if (form == EPaintForm::kWithoutErrors || form == EPaintForm::kWithoutFunctions) {
      // "HIST" paints no function; with "E" the error bars stay.
      const Bool_t errors = form == EPaintForm::kWithoutFunctions && h && ShowsErrors(h, Upper(option));
      // "E" after "HIST" is not read.
      if (errors)
         o += o.Length() ? " E" : "E";
      o += o.Length() ? " HIST" : "HIST";
   }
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
   else if (form == EPaintForm::kWithoutFunctions)
      Warning(procedure, "%s is drawn without its functions: %s, which ROOT cannot paint on a logarithmic scale",
              name.Data(), why.Data());
}

void DrawPaintNote(const TObject *h, const TString &why)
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
   h->Draw(PaintOption(option, form, h));
   return kTRUE;
}

namespace {

/// Whether ROOT's stack painting can paint `stack` drawn with `option` on
/// `pad`: several histograms with nothing positive among them on its
/// logarithmic value axis (z for maps, y for 1-D ones summed) crash it.
Bool_t StackPaintable(THStack *stack, const char *option, const TVirtualPad *pad, TString &why)
{
   TList *hists = stack->GetHists();
   if (!pad || !hists || hists->GetSize() < 2)
      return kTRUE;
   const TH1 *first = static_cast<const TH1 *>(hists->First());
   const Bool_t maps = first->GetDimension() > 1;
   const Bool_t summed = !TString(option ? option : "").Contains("nostack", TString::kIgnoreCase);
   if (!(maps ? pad->GetLogz() : pad->GetLogy() && summed))
      return kTRUE;
   Bool_t positive = kFALSE, negative = kFALSE;
   TIter next(hists);
   while (const TH1 *h = static_cast<const TH1 *>(next()))
      ForEachShownBin(h, [&](Int_t bin) {
         const Double_t v = h->GetBinContent(bin);
         positive |= v > 0;
         negative |= v < 0;
         return !positive;
      });
   // Maps of zeros paint; stacked 1-D histograms of zeros or less do not.
   if (positive || (maps && !negative))
      return kTRUE;
   why = "its histograms hold no positive value on a logarithmic scale";
   return kFALSE;
}

/// Settles the histograms of one list of a pad's primitives or a stack's
/// histograms; the notes for those taken off go to `notes`.
void SettleList(const char *procedure, TList *list, TVirtualPad *pad, std::vector<std::pair<TObject *, TString>> &notes)
{
   if (!list)
      return;
   for (TObjLink *link = list->FirstLink(); link;) {
      TObjLink *next = link->Next();
      TObject *obj = link->GetObject();
      TString why;
      if (obj && obj->InheritsFrom(THStack::Class())) {
         THStack *stack = static_cast<THStack *>(obj);
         if (!StackPaintable(stack, link->GetOption(), pad, why)) {
            Warning(procedure, "%s is not drawn: %s, which ROOT cannot paint", stack->GetName(), why.Data());
            notes.emplace_back(stack, why);
            list->Remove(link);
         } else {
            SettleList(procedure, stack->GetHists(), pad, notes);
         }
      } else if (obj && obj->InheritsFrom(TH1::Class())) {
         TH1 *h = static_cast<TH1 *>(obj);
         const EPaintForm form = PaintForm(h, link->GetOption(), pad, &why);
         WarnPaintForm(procedure, h, form, why);
         if (form == EPaintForm::kWithoutErrors || form == EPaintForm::kWithoutFunctions) {
            link->SetOption(PaintOption(link->GetOption(), form, h));
         } else if (form == EPaintForm::kNote) {
            notes.emplace_back(h, why);
            list->Remove(link);
         }
      } else if (obj && obj->InheritsFrom(TF1::Class()) && !CurvePaintable(static_cast<TF1 *>(obj), pad, &why)) {
         Warning(procedure, "%s is not drawn: %s, which ROOT cannot paint on a logarithmic scale", obj->GetName(),
                 why.Data());
         notes.emplace_back(obj, why);
         list->Remove(link);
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
      std::vector<std::pair<TObject *, TString>> notes;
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
