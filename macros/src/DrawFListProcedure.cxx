#include "../inc/Procedures.h"
#include "../inc/ScaledCurves.h"
#include "../../plotting/inc/ScaleFactors.h"
#include "../inc/StatsBoxes.h"

#include "../../comparison/inc/FileColours.h"
#include "../../comparison/inc/FileLabels.h"
#include "../../comparison/inc/PadTests.h"
#include "../../comparison/inc/StoredHistograms.h"
#include "../../plotting/inc/CanvasGrid.h"
#include "../inc/CanvasPublisher.h"
#include "../../plotting/inc/FiniteContent.h"
#include "../../plotting/inc/HistogramKey.h"
#include "../../plotting/inc/MultiFileScan.h"
#include "../../plotting/inc/OverlayStacks.h"
#include "../../plotting/inc/PaintGuard.h"
#include "../../common/inc/BatchPainting.h"
#include "../../common/inc/InterruptDeferral.h"

#include "TCanvas.h"
#include "TDirectory.h"
#include "TF1.h"
#include "TH1.h"
#include "THStack.h"
#include "TLegend.h"
#include "TList.h"
#include "TPaveStats.h"
#include "TText.h"

#include <cmath>

namespace DrawListLib {

namespace {

/// Where the statistics boxes and the legend sit in every pad, in normalised
/// pad coordinates; fixed by the number of contributing files.
struct TOverlayLayout {
   explicit TOverlayLayout(Int_t NFiles)
      : ymax(0.98), ymin(0.1 + 0.05 * NFiles), dy((ymax - ymin) / (NFiles + 1))
   {
      if (dy > 0.25)
         dy = 0.25;
   }
   Double_t ymax; ///< top of the column of statistics boxes
   Double_t ymin; ///< top edge of the legend
   Double_t dy;   ///< height of one statistics box
};

/// File index l draws in its colour (FileColor), its fitted functions too.
void StyleForFile(TH1 *h, Int_t l)
{
   const Color_t color = FileColor(l);
   h->SetMarkerStyle(20);
   h->SetMarkerColor(color);
   h->SetLineColor(color);
   TList *functions = h->GetListOfFunctions();
   if (!functions)
      return;
   TIter next(functions);
   while (TObject *obj = next())
      if (obj->InheritsFrom(TF1::Class()) && TString(obj->GetName()) != "stats")
         static_cast<TF1 *>(obj)->SetLineColor(color);
}

/// Scales `h` to the pad's reference maximum; the first histogram whose
/// maximum is not negative sets it. A factor of zero (reference maximum 0) or
/// one that overflows would destroy the contents: such a histogram stays as it is.
/// Returns the factor applied, 1 when none was.
Double_t ScaleToReference(TH1 *h, Double_t &yref)
{
   const Double_t yMax = h->GetMaximum();
   if (yref < 0)
      yref = yMax;
   if (!(yMax > 0))
      return 1;
   const Double_t factor = yref / yMax;
   if (factor == 0 || !std::isfinite(factor))
      return 1;
   h->Scale(factor, "");
   return factor;
}

/// Time-direction widths beyond 2 are outliers that would flatten the rest.
void CapTimeMaximum(TH1 *h, const TString &name)
{
   if (!name.BeginsWith("InnerTime") && !name.BeginsWith("OuterTime"))
      return;
   if (h->GetMaximum() > 2)
      h->SetMaximum(2);
}

/// The box of file index l takes slot l+1 from the top of the column and
/// says whose it is: the file's label in place of the histogram's name (the
/// same in every box of the pad) and the file's colour. The stack paints its
/// histograms "same", which leaves their boxes' lines as set here.
void PlaceStatsBox(TH1 *h, Int_t l, const TString &label, const TOverlayLayout &layout)
{
   TPaveStats *st = dynamic_cast<TPaveStats *>(h->GetListOfFunctions()->FindObject("stats"));
   if (!st)
      return;
   if (TList *lines = st->GetListOfLines())
      if (TText *first = dynamic_cast<TText *>(lines->First()))
         if (TString(first->GetTitle()) == h->GetName())
            first->SetTitle(label);
   st->SetTextColor(FileColor(l));
   st->SetLineColor(FileColor(l));
   st->SetX1NDC(0.72);
   st->SetX2NDC(0.98);
   st->SetY1NDC(layout.ymax - (l + 1) * layout.dy);
   st->SetY2NDC(layout.ymax - l * layout.dy);
}

/// Overlays the histograms named `name` of every contributing file in the
/// current pad. The box of a histogram the stack takes is made without
/// painting it (StatsBoxes.h), and the pad is drawn once, with its stack. A
/// 3-D histogram, which no stack takes, is drawn alone and only its own pad
/// painted, as the canvas update painted it: its box takes its place from
/// that painting, and the pad keeps the last of them.
void DrawOverlayPad(TCanvas *c, const TString &name, const std::vector<TDirectory *> &FitFiles,
                    const std::vector<TString> &labels, const TOverlayLayout &layout, TOverlayStacks &stacks)
{
   const bool byPainting = StatsBoxesByPainting();
   // ROOT's own text size fits each label into the box: long folder names
   // shrink rather than lose the part that tells the runs apart.
   TLegend *leg = new TLegend(0.66, 0.1, 0.98, layout.ymin, "", "brNDC");
   // The pad owns its legend and stack: they go with the canvas a later call
   // of the same name replaces.
   leg->SetBit(kCanDelete);
   Double_t yref = -1;
   THStack *hstack = nullptr;
   std::vector<TF1 *> curves;
   std::vector<std::pair<TH1 *, TString>> notes;
   std::vector<TH1 *> compared;
   std::vector<TString> comparedLabels;
   const Bool_t scaled = !name.Contains("_p");
   for (Int_t l = 0; l < Int_t(FitFiles.size()); l++) {
      // Only a histogram can be styled, scaled and stacked; anything else of
      // this name is passed over unread, like a missing one.
      TH1 *h = FindHistogram(FitFiles[l], name);
      if (!h)
         continue;
      compared.push_back(h);
      comparedLabels.push_back(labels[l]);
      StyleForFile(h, l);
      // The pad's tests weigh the histogram as stored, not as scaled here.
      if (scaled)
         CompareRunsLib::KeepStored(h);
      const Double_t factor = scaled ? ScaleToReference(h, yref) : 1;
      if (scaled)
         CompareRunsLib::NoteDrawn(h);
      NoteScale(h, factor);
      std::vector<TF1 *> scaledCurves = ScaleCurves(h, factor);
      CapTimeMaximum(h, name);
      SettleMapScale("DrawFList", h);
      // Curves drawn scaled: the pad shows a copy without the functions they
      // replace, and the user's functions keep their bits.
      TH1 *copy = scaledCurves.empty() ? nullptr : CopyWithoutCurves(h);
      if (copy) // the page says by how much the run was scaled, of what it shows
         NoteScale(copy, ScaleOf(h));
      TH1 *shown = copy ? copy : h;
      TString why;
      EPaintForm form = PaintForm(shown, "", gPad, &why);
      WarnPaintForm("DrawFList", shown, form, why, FitFiles.size() > 1 ? labels[l] : TString());
      // Without its functions by a copy, not by "HIST": the stack paints a
      // histogram's statistics box with its functions.
      if (form == EPaintForm::kWithoutFunctions) {
         copy = CopyWithoutCurves(h);
         NoteScale(copy, ScaleOf(h));
         shown = copy;
         form = EPaintForm::kAsIs;
      }
      if (form == EPaintForm::kNote) {
         // Drawn last: the stack's drawing clears the pad. Nor are its curves drawn.
         notes.emplace_back(h, why);
         for (TF1 *curve : scaledCurves)
            delete curve;
         delete copy;
         continue;
      }
      // The curves drawn in place of its functions are judged as those would be.
      TString curveWhy;
      for (TF1 *curve : scaledCurves)
         if (curveWhy.IsNull() && !CurvePaintable(curve, gPad, &curveWhy)) {
            WarnPaintForm("DrawFList", h, EPaintForm::kWithoutFunctions, curveWhy,
                          FitFiles.size() > 1 ? labels[l] : TString());
            for (TF1 *c : scaledCurves)
               delete c;
            scaledCurves.clear();
         }
      curves.insert(curves.end(), scaledCurves.begin(), scaledCurves.end());
      const TString option = PaintOption("", form, shown);
      if (byPainting) {
         shown->Draw(option);
         UpdateOffScreen(c);
      } else if (shown->GetDimension() > 2) {
         shown->Draw(option);
         TBatchPainting offScreen;
         gPad->PaintModified();
      } else {
         // The stack and the legend show it: ROOT tells them when it is
         // deleted, as it would had it been drawn.
         shown->SetBit(kMustCleanup);
         MakeStatsBox(shown);
      }
      leg->AddEntry(shown, labels[l], "lpf");
      PlaceStatsBox(shown, l, labels[l], layout);
      // THStack refuses 3-D histograms: such a pad keeps its plain drawing.
      if (shown->GetDimension() > 2)
         continue;
      if (!hstack)
         hstack = stacks.Make(shown);
      hstack->Add(shown, option);
      if (copy)
         stacks.OwnLast(copy);
   }
   if (hstack)
      stacks.DrawLast();
   for (TF1 *curve : curves)
      curve->Draw("same");
   leg->Draw("");
   for (const auto &n : notes)
      DrawPaintNote(n.first, n.second);
   // The pad's tests compare every file's histogram, also one left undrawn.
   DrawListLib::NoteOverlay(gPad, compared, comparedLabels);
}

} // namespace

void RunDrawFList(const Char_t *pattern, const Char_t *ctitle, Int_t nx, Int_t ny)
{
   // A Ctrl-C waits for the next pad, then this call ends cleanly (see FitAndDraw).
   TInterruptDeferral deferral;
   TMultiFileScan scan("DrawFList", pattern, ctitle, ESelectionVariant::kDrawFList);
   const Int_t NF = scan.Run();
   if (NF <= 0 || !SettleGrid("DrawFList", NF, nx, ny))
      return;
   TCanvas *c = MakeGridCanvas(scan.sel.cTitle, nx, ny);
   const TOverlayLayout layout(scan.NFiles());
   std::vector<TString> names;
   for (TDirectory *file : scan.FitFiles)
      names.push_back(file->GetName());
   const std::vector<TString> labels = FileLabels(names);
   Int_t undrawn = 0;
   // The road that paints each box also names the stacks' axes by painting.
   TOverlayStacks stacks(StatsBoxesByPainting());
   for (Int_t i = 0; i < NF && !TInterruptDeferral::Interrupted(); i++) {
      const TString name = scan.sel.array.At(i)->GetName();
      if (!EnterPad(c, i)) {
         undrawn++;
         continue;
      }
      DrawOverlayPad(c, name, scan.FitFiles, labels, layout, stacks);
   }
   WarnUndrawn("DrawFList", undrawn, nx, ny);
   UpdateOffScreen(c);
   stacks.Settle();
   if (!TInterruptDeferral::Interrupted())
      PublishCanvas(c, "DrawFList");
}

} // namespace DrawListLib
