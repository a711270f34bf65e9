// What ROOT holds of the canvases a test drew: the canvases, their pads, the
// histograms and options drawn in them.
#ifndef DRAWLIST_TEST_CANVASCONTENTS_H
#define DRAWLIST_TEST_CANVASCONTENTS_H

#include "TCanvas.h"
#include "TVirtualPad.h"
#include "TH1.h"
#include "TList.h"
#include "TROOT.h"

#include <string>
#include <vector>

namespace dltest {

/// The canvas of that name that ROOT holds, or null.
inline TCanvas *FindCanvas(const char *name)
{
   return static_cast<TCanvas *>(gROOT->GetListOfCanvases()->FindObject(name));
}

/// Number of pads a canvas was divided into.
inline int PadCount(TCanvas *c)
{
   int n = 0;
   while (c && c->GetPad(n + 1))
      ++n;
   return n;
}

/// The first histogram drawn in each pad, in pad order (null for an empty pad).
inline std::vector<TH1 *> PadHistograms(TCanvas *c)
{
   std::vector<TH1 *> hists;
   for (int i = 1; c && c->GetPad(i); ++i) {
      TH1 *found = nullptr;
      TIter next(c->GetPad(i)->GetListOfPrimitives());
      while (TObject *obj = next())
         if (obj->InheritsFrom(TH1::Class())) {
            found = static_cast<TH1 *>(obj);
            break;
         }
      hists.push_back(found);
   }
   return hists;
}

/// The option `obj` was drawn with in `pad` ("" when it is not there).
inline std::string DrawOptionOf(TVirtualPad *pad, const TObject *obj)
{
   TIter next(pad->GetListOfPrimitives());
   while (TObject *o = next())
      if (o == obj)
         return next.GetOption();
   return "";
}

/// How many objects of that name a list holds.
inline int CountNamed(TList *list, const char *name)
{
   int n = 0;
   TIter next(list);
   while (TObject *obj = next())
      if (std::string(obj->GetName()) == name)
         ++n;
   return n;
}

} // namespace dltest

#endif
