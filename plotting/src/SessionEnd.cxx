#include "../inc/SessionEnd.h"

#include "TApplication.h"
#include "TCanvas.h"
#include "TInterpreter.h"
#include "TROOT.h"
#include "TSeqCollection.h"

#include <cstdlib>
#include <vector>

namespace DrawListLib {

namespace {

/// The canvases made, by address; one deleted since may have left its
/// address to another canvas, which is then deleted at the end as well.
std::vector<TCanvas *> &Made()
{
   static std::vector<TCanvas *> made;
   return made;
}

bool &Closed()
{
   static bool closed = false;
   return closed;
}

void AtExit()
{
   DrawListCloseCanvasesAtEnd();
}

/// The end of a session is met twice: ROOT's prompt and "root -q" emit
/// Terminate before ROOT ends; a session without it (PyROOT) ends ROOT from
/// the process's exit handlers, which run after this one (registered later).
void WatchTheEnd()
{
   static bool watching = false;
   if (watching)
      return;
   watching = true;
   std::atexit(AtExit);
   // The signal calls its slot through the interpreter, which is told of it.
   if (gApplication && gInterpreter->Declare("void DrawListCloseCanvasesAtEnd(Int_t);"))
      gApplication->Connect("Terminate(Int_t)", nullptr, nullptr, "DrawListCloseCanvasesAtEnd(Int_t)");
}

} // namespace

void CloseBeforeFilesAtEnd(TCanvas *c)
{
   WatchTheEnd();
   std::vector<TCanvas *> &made = Made();
   // Keep only those still open: a session that makes many canvases keeps a short list.
   TSeqCollection *open = gROOT->GetListOfCanvases();
   std::vector<TCanvas *> alive;
   for (TCanvas *m : made)
      if (m != c && open->FindObject(m))
         alive.push_back(m);
   alive.push_back(c);
   made.swap(alive);
}

} // namespace DrawListLib

void DrawListCloseCanvasesAtEnd(Int_t)
{
   using namespace DrawListLib;
   if (Closed() || !gROOT)
      return;
   Closed() = true;
   TSeqCollection *open = gROOT->GetListOfCanvases();
   // All of them out of ROOT's list first: the deletion of one then walks
   // none of the others' pads.
   std::vector<TCanvas *> ours;
   for (TCanvas *c : Made())
      if (open && open->FindObject(c)) {
         open->Remove(c);
         ours.push_back(c);
      }
   Made().clear();
   // Their pads, frames, titles, legends and copies are held by nothing but
   // the canvas: none of them is announced to ROOT's clean-up list as it goes
   // (ROOT's own switch, which still tells the objects that require it), or
   // each would walk every open file's objects and the canvas's other pads.
   const Bool_t mustClean = gROOT->MustClean();
   gROOT->SetMustClean(kFALSE);
   for (TCanvas *c : ours)
      delete c;
   gROOT->SetMustClean(mustClean);
}
