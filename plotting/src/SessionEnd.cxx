#include "../inc/SessionEnd.h"

#include "TApplication.h"
#include "TCanvas.h"
#include "TInterpreter.h"
#include "TROOT.h"
#include "TList.h"
#include "TSeqCollection.h"
#include "TVirtualPad.h"

#include <cstdlib>
#include <dlfcn.h>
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

/// Python's C interface, when this session is a Python process (PyROOT):
/// found among the process's symbols, so that nothing here links to Python.
struct TPython {
   int (*isInitialized)() = nullptr;
   int (*runString)(const char *) = nullptr;
   int (*gilEnsure)() = nullptr; // PyGILState_STATE is an enum
   void (*gilRelease)(int) = nullptr;
   TPython()
   {
      isInitialized = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "Py_IsInitialized"));
      runString = reinterpret_cast<int (*)(const char *)>(dlsym(RTLD_DEFAULT, "PyRun_SimpleString"));
      gilEnsure = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "PyGILState_Ensure"));
      gilRelease = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "PyGILState_Release"));
   }
   bool Live() const { return isInitialized && runString && gilEnsure && gilRelease && isInitialized(); }
};

/// The end of a session is met where it comes first: ROOT's prompt and
/// "root -q" emit Terminate before ROOT ends; Python deletes the files its
/// proxies own as it finalises, after its own exit handlers (atexit) and
/// before the process's; any other session ends ROOT from the process's exit
/// handlers, which run after this one (registered later).
void WatchTheEnd()
{
   static bool watching = false;
   if (watching)
      return;
   watching = true;
   std::atexit(AtExit);
   // The signal calls its slot through the interpreter, which is told of it.
   const bool declared = gInterpreter->Declare("void DrawListCloseCanvasesAtEnd(Int_t);");
   if (gApplication && declared)
      gApplication->Connect("Terminate(Int_t)", nullptr, nullptr, "DrawListCloseCanvasesAtEnd(Int_t)");
   const TPython python;
   if (declared && python.Live()) {
      const int state = python.gilEnsure();
      python.runString("import atexit as _drawlist_atexit, ROOT as _drawlist_root\n"
                       "_drawlist_atexit.register(lambda: _drawlist_root.DrawListCloseCanvasesAtEnd(0))\n");
      python.gilRelease(state);
   }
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

void DeleteUnheldCanvas(TCanvas *c)
{
   if (!c)
      return;
   // Out of the list of canvases first, as its deletion would do, so that
   // none of its objects walks its own pads either.
   gROOT->GetListOfCanvases()->Remove(c);
   const Bool_t mustClean = gROOT->MustClean();
   gROOT->SetMustClean(kFALSE);
   // Its pads first, each while it comes first in the canvas's list: a pad's
   // end takes it out of there at once, where the canvas's own deletion,
   // which unlinks it before, has it looked for through all the others.
   TList *primitives = c->GetListOfPrimitives();
   while (primitives && primitives->First() && primitives->First()->InheritsFrom(TVirtualPad::Class())) {
      TObject *pad = primitives->First();
      delete pad;
      if (primitives->First() == pad) // compared, never touched
         primitives->RemoveFirst();
   }
   delete c;
   gROOT->SetMustClean(mustClean);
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
   for (TCanvas *c : ours)
      DeleteUnheldCanvas(c);
   // What ROOT's end deletes now (the files' and the session's objects) no
   // pad shows when no canvas is left: each deletion would still walk every
   // other object of every file (TROOT::RecursiveRemove), quadratic in the
   // histograms held. The walks stop for the rest of the process, by ROOT's
   // own switch, which still tells the objects that require it; files are
   // closed and written as ever. With a canvas of the user's open (its pads
   // must be told), and in Python, whose proxies learn of deletions by that
   // walk, ROOT's end stays as it is.
   if (open && open->GetSize() == 0 && !TPython().Live())
      gROOT->SetMustClean(kFALSE);
}
