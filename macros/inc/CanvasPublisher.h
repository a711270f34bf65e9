// Publishing a finished canvas as an HTML page with a zoomable pad view,
// through the GUI library's zoom widget and canvas-to-HTML publisher.
#ifndef DRAWLIST_CANVASPUBLISHER_H
#define DRAWLIST_CANVASPUBLISHER_H

class TCanvas;

namespace DrawListLib {

/// Publishes `c` into the working directory at 900 x 600 with a new zoom
/// widget; the comparison pads of a DrawFList canvas add their results to
/// the page, to the index's badge and to compare.html. Built with the real
/// GUI library, its publisher writes into the working directory and our
/// pages, index and compare.html go to kOwnPagesFolder. Before anything is
/// painted, what the pads show is judged once more (SettleCanvasPainting):
/// the Warnings of a histogram ROOT cannot paint name `procedure`.
void PublishCanvas(TCanvas *c, const char *procedure);
/// The same, the Warnings naming "PublishCanvas".
void PublishCanvas(TCanvas *c);

/// Where our pages go beside the real GUI library's output.
constexpr const char *kOwnPagesFolder = "./drawlist-pages";

} // namespace DrawListLib

#endif
