// Publishing a finished canvas as an HTML page with a zoomable pad view,
// through the GUI library's zoom widget and canvas-to-HTML publisher.
#ifndef DRAWLIST_CANVASPUBLISHER_H
#define DRAWLIST_CANVASPUBLISHER_H

class TCanvas;

namespace DrawListLib {

/// Publishes `c` into the working directory at 900 x 600 with a new zoom
/// widget; the comparison pads of a DrawFList canvas add their results to
/// the page, to the index's badge and to compare.html.
void PublishCanvas(TCanvas *c);

} // namespace DrawListLib

#endif
