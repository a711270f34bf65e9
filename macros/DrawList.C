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
#include "src/FitOverlay.cxx"
#include "../fitting/src/ParameterRecord.cxx"
#include "../fitting/src/SliceParametrisation.cxx"
#include "src/DrawListProcedure.cxx"
#include "src/DrawLaserProcedure.cxx"
#ifndef DRAWLIST_USE_QTROOTGUI
#include "../external/QtRootGui/src/TQtZoomPadWidget.cxx"
#include "../external/QtRootGui/src/TQtCanvas2Html.cxx"
#endif
#ifndef DRAWLIST_USE_KESTRELROOT
#include "../external/KestrelRoot/src/TPolynomial.cxx"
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

/// DrawList's sister for the laser-track histograms: names containing "_" are
/// never selected, slice fits use one function name "Tcheb" and DrawLaser's
/// record form, and the canvas is always published.
void DrawLaser(const Char_t *pattern = "^SL.*", const Char_t *ctitle = "", Int_t nx = 0, Int_t ny = 0,
               Int_t color = 0, Int_t iSlices = 0, Double_t ymin = 0, Double_t ymax = 0, Int_t NparMax = 7)
{
   DrawListLib::RunDrawLaser(pattern, ctitle, nx, ny, color, iSlices, ymin, ymax, NparMax);
}
