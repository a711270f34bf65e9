#include "../inc/CanvasPublisher.h"

// A site with the real GUI library defines DRAWLIST_USE_QTROOTGUI, puts its
// headers on ACLiC's include path and loads it; otherwise the stand-in serves.
#ifdef DRAWLIST_USE_QTROOTGUI
#include <TQtCanvas2Html.h>
#include <TQtZoomPadWidget.h>
#else
#include "../../external/QtRootGui/inc/TQtCanvas2Html.h"
#include "../../external/QtRootGui/inc/TQtZoomPadWidget.h"
#endif

#include "../../common/inc/FileWriter.h"
#include "../../common/inc/InterruptDeferral.h"
#include "../../plotting/inc/PaintGuard.h"
#include "../../publishing/inc/PagePublisher.h"
#include "../../comparison/inc/ComparisonExtras.h"

#include "TCanvas.h"

namespace DrawListLib {

void PublishCanvas(TCanvas *c, const char *procedure)
{
   // First made, last gone: a Ctrl-C while publishing is handed to the
   // session once everything below has been undone, the extras' scope too.
   TInterruptDeferral deferral;
   // A picture that ROOT's painter cannot make would end the session.
   SettleCanvasPainting(procedure, c);
   // The widget outlives the call: the published page's zoom view is tied to it.
   TQtZoomPadWidget *zoomer = new TQtZoomPadWidget(nullptr, nullptr, nullptr, Qt::WindowFlags());
   // The comparison results are ours; the page engine writes what it is given.
   TComparisonExtras extras;
   TPublishExtrasScope installed(&extras);
   TQtCanvas2Html(c, 900, 600, "./", zoomer);
#ifdef DRAWLIST_USE_QTROOTGUI
   // The real library has written what it writes into "./"; our pages go to
   // a folder of their own there, so that neither overwrites the other.
   if (MakeFolder(kOwnPagesFolder, TString(kOwnPagesFolder) + "/index.html", procedure))
      PublishPage(c, 900, 600, kOwnPagesFolder);
#endif
}

void PublishCanvas(TCanvas *c)
{
   PublishCanvas(c, "PublishCanvas");
}

} // namespace DrawListLib
