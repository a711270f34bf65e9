// Plotting and fitting procedures for the TPC response study, for interactive ROOT.
//
//   root [0] .L macros/DrawList.C+
//   root [1] DrawList("^pad_X_RC*")
//
// ACLiC builds this file and everything it includes into one library and
// registers the nine procedures that DrawList.h declares, with their defaults,
// in their order. They are all the interpreter sees: the machinery (common/,
// plotting/, fitting/, publishing/, comparison/, macros/src/, and the
// stand-ins of the outside libraries in external/) is compiled in but kept
// from the interpreter.

#include "DrawList.h"

#ifndef __CLING__

#include "inc/Procedures.h"

#include "TString.h"

#include <iostream>

// The machinery is compiled into this one library (a unity build), so that a
// user types only the one .L line. The CMake build compiles each of these
// sources on its own and this file without them (DRAWLIST_SEPARATE_SOURCES).
#ifndef DRAWLIST_SEPARATE_SOURCES

// In the order the parts stand on each other: each part uses only those above it here.
// common/: the general services
#include "../common/src/HtmlText.cxx"
#include "../common/src/InterruptDeferral.cxx"
#include "../common/src/FileWriter.cxx"
#include "../common/src/FolderLock.cxx"
#include "../common/src/BatchPainting.cxx"
// ACLiC's dependency file made true from every folder, as the library loads.
#include "../common/src/DependencyFile.cxx"
#ifndef DRAWLIST_USE_KESTRELROOT
#include "../external/KestrelRoot/src/TPolynomial.cxx"
#endif
// plotting/
#include "../plotting/src/HistogramKey.cxx"
#include "../plotting/src/FiniteContent.cxx"
#include "../plotting/src/PaintGuard.cxx"
#include "../plotting/src/HistSelection.cxx"
#include "../plotting/src/KeyCopies.cxx"
#include "../plotting/src/KeyPrefetch.cxx"
#include "../plotting/src/SessionEnd.cxx"
#include "../plotting/src/CanvasGrid.cxx"
#include "../plotting/src/CoarseCopy.cxx"
#include "../plotting/src/ScaleFactors.cxx"
#include "../plotting/src/FunctionsAside.cxx"
#include "../plotting/src/OverlayStacks.cxx"
#include "../plotting/src/MultiFileScan.cxx"
// fitting/
#include "../fitting/src/FixedParameters.cxx"
#include "../fitting/src/ParameterRecord.cxx"
#include "../fitting/src/SliceParametrisation.cxx"
// publishing/: the page engine
#include "../publishing/src/FileStem.cxx"
#include "../publishing/src/LatexText.cxx"
#include "../publishing/src/CountText.cxx"
#include "../publishing/src/PageAssets.cxx"
#include "../publishing/src/PadImage.cxx"
#include "../publishing/src/WorkerPool.cxx"
#include "../publishing/src/WorkerMessages.cxx"
#include "../publishing/src/PictureStrips.cxx"
#include "../publishing/src/ParallelPictures.cxx"
#include "../publishing/src/PlaceholderPicture.cxx"
#include "../publishing/src/CanvasPage.cxx"
#include "../publishing/src/PadFinder.cxx"
#include "../publishing/src/PadJson.cxx"
#include "../publishing/src/PadCaption.cxx"
#include "../publishing/src/PublishExtras.cxx"
#include "../publishing/src/Jsroot.cxx"
#include "../publishing/src/PageIndex.cxx"
#include "../publishing/src/PagePublisher.cxx"
// The GUI library's stand-in, an adapter over the page engine.
#ifndef DRAWLIST_USE_QTROOTGUI
#include "../external/QtRootGui/src/TQtZoomPadWidget.cxx"
#include "../external/QtRootGui/src/TQtCanvas2Html.cxx"
#endif
// comparison/: the comparison core (the one comparison of histograms every
// caller uses, escapes, colours and labels of runs), DrawFList's pad
// results, records and compare.html
#include "../comparison/src/TextEscapes.cxx"
#include "../comparison/src/QuietRoot.cxx"
#include "../comparison/src/HistogramTests.cxx"
#include "../comparison/src/PairComparison.cxx"
#include "../comparison/src/StoredHistograms.cxx"
#include "../comparison/src/PadTests.cxx"
#include "../comparison/src/RatioView.cxx"
#include "../comparison/src/FileFolder.cxx"
#include "../comparison/src/FileLabels.cxx"
#include "../comparison/src/FileColours.cxx"
#include "../comparison/src/ComparisonRecord.cxx"
#include "../comparison/src/ComparisonStore.cxx"
#include "../comparison/src/SummaryTable.cxx"
#include "../comparison/src/ComparisonSummary.cxx"
#include "../comparison/src/ComparisonExtras.cxx"
// macros/src/: the procedures and the canvas-to-page glue
#include "src/CanvasPublisher.cxx"
#include "src/FitOverlay.cxx"
#include "src/ScaledCurves.cxx"
#include "src/StatsBoxes.cxx"
#include "src/FitAndDraw.cxx"
#include "src/DrawListProcedure.cxx"
#include "src/DrawLaserProcedure.cxx"
#include "src/DrawFListProcedure.cxx"
#include "src/DrawF2ListProcedure.cxx"

#endif // DRAWLIST_SEPARATE_SOURCES

void DrawList(const Char_t *pattern, const Char_t *ctitle, Int_t nx, Int_t ny, Int_t color, Int_t iSlices, Double_t ymin, Double_t ymax, Int_t NparMax, Bool_t zoom)
{
   DrawListLib::RunDrawList(pattern, ctitle, nx, ny, color, iSlices, ymin, ymax, NparMax, zoom);
}

void DrawFits(const Char_t *opt)
{
   const Char_t *InOut[2] = {"Inner", "Outer"};
   const Char_t *PadTime[2] = {"Pad", "Time"};
   const Char_t *PadTimeFitOptions[2] = {"NoiseConv", "FWHMNoise"};
   for (Int_t ip = 0; ip < 2; ip++) {
      for (Int_t io = 0; io < 2; io++) {
         // Form's buffer is shared: the pattern is copied before DrawList formats.
         TString Name = Form("%s%s%s%s", InOut[io], PadTime[ip], opt, PadTimeFitOptions[ip]);
         DrawList(Name, "", 7, 2, 0, 2, -0.4, 0.6, 9, kTRUE);
      }
   }
}

void DrawQbrG(const Char_t *pattern, const Char_t *ctitle, Int_t nx, Int_t ny)
{
   (void)ctitle;
   (void)nx;
   (void)ny;
   DrawList(pattern, "", 9, 3, 0, 2, 0.0, 0.0, 1, kFALSE);
}

void DrawFList(const Char_t *pattern, const Char_t *ctitle, Int_t nx, Int_t ny)
{
   DrawListLib::RunDrawFList(pattern, ctitle, nx, ny);
}

void DrawF2List(const Char_t *pattern, const Char_t *ctitle, Int_t nx, Int_t ny)
{
   DrawListLib::RunDrawF2List(pattern, ctitle, nx, ny);
}

void DrawFAll(const Char_t *opt, const Char_t *select)
{
   const Char_t *InOut[2] = {"Inner", "Outer"};
   const Char_t *X[2] = {"", "X"};
   const Char_t *PadTime[2] = {"Time", "Pad"};
   const Char_t *PadTimeFitOptions[2] = {"SigmaSqSpread", "SigmaSQ"};
   for (Int_t ix = 0; ix < 2; ix++) {
      for (Int_t ip = 0; ip < 2; ip++) {
         for (Int_t io = 0; io < 2; io++) {
            TString Name = Form("^%s%s%s%s%s%s", InOut[io], X[ix], PadTime[ip], opt, PadTimeFitOptions[ip], select);
            Name += ".*$";
            std::cout << "Name = " << Name << std::endl;
            DrawFList(Name, "", 0, 0);
         }
      }
   }
}

void DrawPads(const Char_t *pattern)
{
   DrawList(pattern, "", 7, 2, 0, 1, -0.3, 0.4, 9, kTRUE);
}

void DrawPadsAll()
{
   const Char_t *patterns[12] = {"^pad_X_MC",  "^pad_X_RC",  "^pad_phiL_RC",  "^pad_eta_RC",
                                 "^pad_zL_RC", "^pad_AdcL_RC", "^tmbk_X_MC",  "^tmbk_X_RC",
                                 "^tmbk_phiL_RC", "^tmbk_eta_RC", "^tmbk_zL_RC", "^tmbk_AdcL_RC"};
   for (Int_t i = 0; i < 12; i++)
      DrawPads(patterns[i]);
}

void DrawLaser(const Char_t *pattern, const Char_t *ctitle, Int_t nx, Int_t ny, Int_t color, Int_t iSlices, Double_t ymin, Double_t ymax, Int_t NparMax)
{
   DrawListLib::RunDrawLaser(pattern, ctitle, nx, ny, color, iSlices, ymin, ymax, NparMax);
}

#endif // __CLING__
