#include "../inc/FitAndDraw.h"

#include "../inc/FitOverlay.h"
#include "../inc/SelectionCleanupGuard.h"
#include "../../plotting/inc/CanvasGrid.h"
#include "../inc/CanvasPublisher.h"
#include "../../plotting/inc/FiniteContent.h"
#include "../../plotting/inc/PaintGuard.h"
#include "../../common/inc/BatchPainting.h"
#include "../../common/inc/InterruptDeferral.h"

#include "TCanvas.h"
#include "TDirectory.h"
#include "TError.h"
#include "TH2.h"
#include "TVirtualPad.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace DrawListLib {

namespace {

/// The selected histograms that the slices of another selected map will
/// replace: FitSlicesY deletes whatever holds its output names (a second
/// call selects the first call's "<map>_0", "_1", "_2", "_chi2"), so their
/// pads would stay empty. They are left out before the grid is chosen, with
/// one Info per map naming them; the map's pad shows the new slices. A map
/// whose slices something else is in the way of makes none and replaces nothing.
void LeaveOutReplacedSlices(const char *procedure, THistSelection &sel, TDirectory *dir)
{
   const Int_t n = sel.NF();
   std::vector<Bool_t> left(n, kFALSE);
   std::unordered_map<std::string, Int_t> where;
   for (Int_t i = 0; i < n; i++)
      where[sel.array.At(i)->GetName()] = i;
   // A map that is itself left out makes no slices: settle until nothing moves.
   for (Bool_t moved = kTRUE; moved;) {
      moved = kFALSE;
      std::vector<Bool_t> next(n, kFALSE);
      for (Int_t i = 0; i < n; i++) {
         TObject *map = sel.array.At(i);
         if (left[i] || !map->InheritsFrom(TH2::Class()))
            continue;
         const std::vector<TString> outputs = SliceOutputNames(map->GetName());
         // The slice step's own test, off the canvas as there (gPad cleared).
         Bool_t blocked = kFALSE;
         TVirtualPad *pad = gPad;
         gPad = nullptr;
         for (const TString &output : outputs)
            if (TObject *held = dir->FindObject(output))
               blocked = blocked || !IsHistogram(held);
         gPad = pad;
         if (blocked)
            continue;
         for (const TString &output : outputs) {
            auto it = where.find(output.Data());
            if (it != where.end() && it->second != i)
               next[it->second] = kTRUE;
         }
      }
      moved = next != left;
      left.swap(next);
   }
   for (Int_t i = 0; i < n; i++) {
      TObject *map = sel.array.At(i);
      if (left[i] || !map->InheritsFrom(TH2::Class()))
         continue;
      TString names;
      Int_t count = 0;
      for (const TString &output : SliceOutputNames(map->GetName())) {
         auto it = where.find(output.Data());
         if (it == where.end() || it->second == i || !left[it->second])
            continue;
         names += (count ? ", " : "") + output;
         count++;
      }
      if (count)
         Info(procedure, "%s left out: the slices of %s replace %s", names.Data(), map->GetName(),
              count == 1 ? "it" : "them");
   }
   for (Int_t i = 0; i < n; i++)
      if (left[i])
         sel.array.RemoveAt(i);
   sel.array.Compress();
}

} // namespace

void FitAndDraw(const TFitAndDrawKind &kind, const Char_t *pattern, const Char_t *ctitle, Int_t nx, Int_t ny,
                Int_t color, Int_t iSlices, Double_t ymin, Double_t ymax, Int_t NparMax, Bool_t publish)
{
   // First made, last gone: a Ctrl-C stops the pads and the publication at
   // their next safe place and reaches the session only once this call's
   // guards, selection and canvas state are undone.
   TInterruptDeferral deferral;
   TDirectory *dir = gDirectory;
   if (!dir)
      return;
   THistSelection sel(pattern ? pattern : "", ctitle ? ctitle : "", kind.selection);
   Int_t nh = 0;
   if (!sel.Collect(dir, nh))
      return;
   if (iSlices)
      LeaveOutReplacedSlices(kind.procedure, sel, dir);
   const Int_t NF = sel.NF();
   if (NF <= 0 || !SettleGrid(kind.procedure, NF, nx, ny))
      return;
   TCanvas *c = MakeGridCanvas(sel.cTitle, nx, ny);

   const char *labelFormat = sel.patt == "^SL" ? kSlopeLabel : kind.driftLabel;
   // Shared by all pads of this call.
   TSliceFitState state;
   // FitSlicesY may delete a selected "<name>_1" or "<name>_2": its entry becomes null.
   TSelectionCleanupGuard guard(sel.array);
   Int_t undrawn = 0;
   for (Int_t i = 0; i < NF && !TInterruptDeferral::Interrupted(); i++) {
      TH1 *hist = static_cast<TH1 *>(sel.array.At(i));
      if (!hist)
         continue;
      if (!EnterPad(c, i)) {
         undrawn++;
         continue;
      }
      if (color)
         hist->SetMarkerColor(Color_t(color));
      if (hist->InheritsFrom(TH2::Class())) {
         if (ymax > ymin)
            hist->GetYaxis()->SetRangeUser(ymin, ymax);
         SettleMapScale(kind.procedure, hist, iSlices ? ", its slices are not fitted" : "");
         if (iSlices) {
            ParametriseSlices(kind.slices, static_cast<TH2 *>(hist), c, iSlices, NparMax, state);
            continue;
         }
         if (!DrawPaintable(kind.procedure, hist, "colz"))
            continue;
      } else if (!DrawPaintable(kind.procedure, hist, "")) {
         continue;
      }
      DrawFitOverlay(gDirectory, hist, labelFormat);
   }
   WarnUndrawn(kind.procedure, undrawn, nx, ny);
   UpdateOffScreen(c);
   if (publish && !TInterruptDeferral::Interrupted())
      PublishCanvas(c, kind.procedure);
}

} // namespace DrawListLib
