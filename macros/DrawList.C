// Plotting and fitting procedures for the TPC response study, for interactive ROOT.
//
//   root [0] .L macros/DrawList.C+
//   root [1] DrawList("^pad_X_RC*")
//
// ACLiC builds this file and everything it includes into one library and
// registers the procedures below, with their defaults, in this order. Only
// what is defined in this file is exposed; the machinery lives in plotting/,
// fitting/ and macros/src/, and the stand-ins of the outside libraries in
// external/.

// The machinery is compiled into this one library (a unity build), so that a
// user types only the one .L line.
#include "../plotting/src/HistSelection.cxx"
#include "../plotting/src/CanvasGrid.cxx"
#include "../plotting/src/CanvasPublisher.cxx"
#include "../plotting/src/MultiFileScan.cxx"
#include "src/FitOverlay.cxx"
#include "src/DrawListProcedure.cxx"
#include "src/DrawFListProcedure.cxx"
#include "src/DrawF2ListProcedure.cxx"
#ifndef DRAWLIST_USE_QTROOTGUI
#include "../external/QtRootGui/src/TQtZoomPadWidget.cxx"
#include "../external/QtRootGui/src/TQtCanvas2Html.cxx"
#endif

/// Draws every non-empty histogram of the current directory whose name matches
/// `pattern`, one per pad, with its stored fit and legend; fits the Y-slices of
/// 2-D histograms when `iSlices` is non-zero; publishes the canvas when `zoom`.
void DrawList(const Char_t *pattern = "^pad_X_RC*", const Char_t *ctitle = "", Int_t nx = 7, Int_t ny = 2,
              Int_t color = 0, Int_t iSlices = 2, Double_t ymin = -0.4, Double_t ymax = 0.6, Int_t NparMax = 9,
              Bool_t zoom = kTRUE)
{
   DrawListLib::RunDrawList(pattern, ctitle, nx, ny, color, iSlices, ymin, ymax, NparMax, zoom);
}

/// Overlays, per pad, the same-named histograms of every open ROOT file whose
/// name matches `pattern`: one colour per file, scaled to the pad's first
/// histogram, with stacked statistics boxes and a legend of file locations;
/// publishes the canvas.
void DrawFList(const Char_t *pattern = "OuterPadRcNoiseConv*", const Char_t *ctitle = "", Int_t nx = 0, Int_t ny = 0)
{
   DrawListLib::RunDrawFList(pattern, ctitle, nx, ny);
}

/// Shows each matching histogram name of the open ROOT files once, as the
/// first file that has it holds it, as a colour map; publishes nothing.
void DrawF2List(const Char_t *pattern = "OuterPadRcNoiseConv*", const Char_t *ctitle = "", Int_t nx = 0, Int_t ny = 0)
{
   DrawListLib::RunDrawF2List(pattern, ctitle, nx, ny);
}
