#include "../inc/OverlayStacks.h"

#include "TCanvas.h"
#include "TClass.h"
#include "TH1.h"
#include "THStack.h"
#include "TList.h"
#include "TROOT.h"
#include "TVirtualPad.h"

#include <utility>

namespace DrawListLib {

namespace {

/// Whether the stack has made its axes; asking it by GetHistogram would
/// paint the pad to make them.
bool AxesMade(THStack *stack)
{
   static const Long_t offset = THStack::Class()->GetDataMemberOffset("fHistogram");
   return offset > 0 && *reinterpret_cast<TH1 **>(reinterpret_cast<char *>(stack) + offset);
}

/// The pad's title is made when the pad first paints and comes after what
/// was drawn before that. Made once the curves and the legend are drawn, it
/// comes after them; it goes to the place it has when the pad paints as soon
/// as the stack is drawn: right after the stack, under the legend.
void TitleAfterStack(TVirtualPad *pad, THStack *s)
{
   TList *primitives = pad->GetListOfPrimitives();
   TObjLink *stack = nullptr, *title = nullptr;
   for (TObjLink *lnk = primitives->FirstLink(); lnk; lnk = lnk->Next()) {
      TObject *obj = lnk->GetObject();
      if (!stack && obj == s)
         stack = lnk;
      else if (stack && !title && TString(obj->GetName()) == "title" && obj->InheritsFrom("TPaveText"))
         title = lnk;
   }
   if (!title)
      return;
   // What lies between goes to the end, in its order and with its options.
   std::vector<std::pair<TObject *, TString>> after;
   while (stack->Next() != title) {
      TObjLink *lnk = stack->Next();
      after.emplace_back(lnk->GetObject(), lnk->GetOption());
      primitives->Remove(lnk);
   }
   for (const auto &a : after)
      primitives->Add(a.first, a.second);
}

/// A stack that deletes, as it goes, the copies drawn in place of histograms
/// it must not change (THStack itself never deletes what it shows). Without
/// a ClassDef of its own it is a THStack to ROOT, written and read as one.
class TOwningStack : public THStack {
public:
   using THStack::THStack;
   ~TOwningStack() override
   {
      if (TList *hists = GetHists())
         hists->Clear("nodelete");
      for (TH1 *h : fOwned) {
         // Announced even when the canvas goes unannounced (DeleteUnheldCanvas):
         // registries of ours (ScaleFactors) know the copies by their address.
         if (!gROOT->MustClean())
            gROOT->RecursiveRemove(h);
         delete h;
      }
   }
   std::vector<TH1 *> fOwned;
};

} // namespace

void TOverlayStacks::OwnLast(TH1 *copy)
{
   static_cast<TOwningStack *>(fStacks.back().stack)->fOwned.push_back(copy);
}

THStack *TOverlayStacks::Make(const TH1 *first)
{
   TEntry e{nullptr, gPad, first->GetTitle(), first->GetXaxis()->GetTitle(), first->GetYaxis()->GetTitle(), false};
   // A title holding a ';' of its own would be split wrongly.
   e.byTitle = !fPaintNow && !e.title.Contains(";") && !e.xtitle.Contains(";") && !e.ytitle.Contains(";");
   const TString title = e.byTitle ? e.title + ";" + e.xtitle + ";" + e.ytitle : e.title;
   e.stack = new TOwningStack(first->GetName(), title);
   e.stack->SetBit(kCanDelete);
   fStacks.push_back(e);
   return e.stack;
}

void TOverlayStacks::DrawLast()
{
   const TEntry &e = fStacks.back();
   e.stack->Draw("nostack");
   if (e.byTitle)
      return;
   e.stack->GetHistogram()->GetXaxis()->SetTitle(e.xtitle);
   e.stack->GetHistogram()->GetYaxis()->SetTitle(e.ytitle);
}

void TOverlayStacks::Settle()
{
   TVirtualPad *saved = gPad;
   TCanvas *screen = nullptr;
   for (const TEntry &e : fStacks) {
      // A stack that did not paint (a pad too small to be drawn) keeps its
      // long title, so that its first painting still names its axes.
      if (!e.byTitle || !AxesMade(e.stack))
         continue;
      // Each painting copies the stack's title to its axes, whose own
      // titles stay. (A new title marks the current pad modified.)
      e.pad->cd();
      e.stack->SetTitle(e.title);
      TitleAfterStack(e.pad, e.stack);
      // A second painting sets the axes' range and scale anew, by the option
      // the first left (a map's stack then takes the stacked maximum);
      // building the stack by that option does the same without painting.
      e.stack->BuildPrimitives(e.stack->GetDrawOption());
      // The colour levels a painting puts on the axes follow their new scale.
      TH1 *axes = e.stack->GetHistogram();
      if (axes->GetContour() > 0 && !axes->TestBit(TH1::kUserContour))
         axes->SetContour(axes->GetContour());
      // Pictures and pages are painted from here. A canvas on a screen
      // shows it too: its pads paint once more.
      e.pad->Modified(!e.pad->IsBatch());
      if (!e.pad->IsBatch())
         screen = e.pad->GetCanvas();
   }
   if (screen)
      screen->Update();
   if (saved)
      saved->cd();
}

} // namespace DrawListLib
