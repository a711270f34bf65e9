// The stacks of one overlay canvas, painted once. A stack's axes are made
// when it first paints; naming them before (by THStack::GetHistogram) paints
// the pad there and then, and the pad paints again when the canvas does.
// Here a stack names its axes as its title does for any histogram
// ("title;x;y") when the canvas paints, and after that one painting each
// stack is brought to the state a second painting leaves, without painting
// its histograms again: pictures and pad data are those of the pad painted
// twice.
#ifndef DRAWLIST_PLOTTING_OVERLAYSTACKS_H
#define DRAWLIST_PLOTTING_OVERLAYSTACKS_H

#include "TString.h"

#include <vector>

class TH1;
class THStack;
class TVirtualPad;

namespace DrawListLib {

class TOverlayStacks {
public:
   /// With `paintNow`, each stack names its axes as soon as it is drawn, the
   /// pad painted to make them (the road of the pad painted twice).
   explicit TOverlayStacks(bool paintNow = false) : fPaintNow(paintNow) {}

   /// A stack for the current pad, for histograms like `first`: its axes
   /// will be named after `first`'s. The pad owns it once drawn.
   THStack *Make(const TH1 *first);

   /// The stack made last deletes `copy` (a histogram it shows) when it goes.
   void OwnLast(TH1 *copy);

   /// Draws the stack made last ("nostack") in the current pad.
   void DrawLast();

   /// Once the canvas has painted: each stack as a second painting leaves it.
   void Settle();

private:
   struct TEntry {
      THStack *stack;
      TVirtualPad *pad;
      TString title;  ///< the histogram's title, which the stack shows
      TString xtitle; ///< the axis titles, for a stack named when drawn
      TString ytitle;
      bool byTitle;   ///< named by its title when it paints
   };
   bool fPaintNow;
   std::vector<TEntry> fStacks;
};

} // namespace DrawListLib

#endif
