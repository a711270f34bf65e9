// The nine procedures of the TPC response study, in the order the interpreter
// lists them, with their defaults: the one declaration that the library
// (macros/DrawList.C), its tests, examples and benchmarks share.
//
//   root [0] .L macros/DrawList.C+      // declares them at the prompt
//   #include "macros/DrawList.h"        // in a macro of your own, compiled or not
#ifndef DRAWLIST_H
#define DRAWLIST_H

#include "Rtypes.h"

/// Draws every non-empty histogram of the current directory whose name matches
/// `pattern`, one per pad, with its stored fit and legend; fits the Y-slices of
/// 2-D histograms when `iSlices` is non-zero; publishes the canvas when `zoom`.
void DrawList(const Char_t *pattern = "^pad_X_RC*", const Char_t *ctitle = "", Int_t nx = 7, Int_t ny = 2,
              Int_t color = 0, Int_t iSlices = 2, Double_t ymin = -0.4, Double_t ymax = 0.6, Int_t NparMax = 9,
              Bool_t zoom = kTRUE);

/// DrawList over the four sector and direction combinations, each with its
/// fit option: Inner/Outer x Pad (NoiseConv) / Time (FWHMNoise), `opt` between
/// direction and fit option.
void DrawFits(const Char_t *opt = "Rc");

/// DrawList on a fixed 9 x 3 grid, no y range, one mean trial, no page.
/// `ctitle`, `nx` and `ny` are accepted for the prompt and not used.
void DrawQbrG(const Char_t *pattern = "d.*13", const Char_t *ctitle = "", Int_t nx = 0, Int_t ny = 0);

/// Overlays, per pad, the same-named histograms of every open ROOT file whose
/// name matches `pattern`: one colour per file, scaled to the pad's first
/// histogram, with stacked statistics boxes and a legend of file locations;
/// publishes the canvas.
void DrawFList(const Char_t *pattern = "OuterPadRcNoiseConv*", const Char_t *ctitle = "", Int_t nx = 0, Int_t ny = 0);

/// Shows each matching histogram name of the open ROOT files once, as the
/// first file that has it holds it, as a colour map; publishes nothing.
void DrawF2List(const Char_t *pattern = "OuterPadRcNoiseConv*", const Char_t *ctitle = "", Int_t nx = 0, Int_t ny = 0);

/// DrawFList over the eight width families: with and without the X token,
/// Time (SigmaSqSpread) then Pad (SigmaSQ), Inner then Outer; `opt` stands
/// between direction and fit option, `select` right after the fit option.
void DrawFAll(const Char_t *opt = "Rc", const Char_t *select = "");

/// DrawList on a 7 x 2 grid with the narrower y range and the mean slices only.
void DrawPads(const Char_t *pattern = "^RC");

/// DrawPads over the twelve response families, pad then time-bucket direction.
void DrawPadsAll();

/// DrawList's sister for the laser-track histograms: names containing "_" are
/// never selected, slice fits use one function name "Tcheb" and DrawLaser's
/// record form, and the canvas is always published.
void DrawLaser(const Char_t *pattern = "^SL.*", const Char_t *ctitle = "", Int_t nx = 0, Int_t ny = 0,
               Int_t color = 0, Int_t iSlices = 0, Double_t ymin = 0, Double_t ymax = 0, Int_t NparMax = 7);

#endif
