#include "../inc/CanvasPublisher.h"

// A site with the real GUI library defines DRAWLIST_USE_QTROOTGUI, puts its
// headers on ACLiC's include path and loads it; otherwise the stand-in serves.
#ifdef DRAWLIST_USE_QTROOTGUI
#include <TQtCanvas2Html.h>
#include <TQtZoomPadWidget.h>
#else
#include "../../external/QtRootGui/inc/TQtCanvas2Html.h"
#include "../../external/QtRootGui/inc/TQtZoomPadWidget.h"
#include "../../publishing/inc/ComparisonExtras.h"
#endif

#include "TCanvas.h"

namespace DrawListLib {

void PublishCanvas(TCanvas *c)
{
   // The widget outlives the call: the published page's zoom view is tied to it.
   TQtZoomPadWidget *zoomer = new TQtZoomPadWidget(nullptr, nullptr, nullptr, Qt::WindowFlags());
#ifndef DRAWLIST_USE_QTROOTGUI
   // The comparison results are ours; the publisher writes what it is given.
   TComparisonExtras extras;
   TPublishExtrasScope installed(&extras);
#endif
   TQtCanvas2Html(c, 900, 600, "./", zoomer);
}

} // namespace DrawListLib
