// A canvas picture of many pad rows painted in horizontal strips, each by a
// worker of its own: every strip is painted with the pad rows next to it, so
// that nothing drawn across a pad's edge is missed, and the rows it owns are
// the same pixels one painting of the whole canvas gives.
#ifndef DRAWLIST_PICTURESTRIPS_H
#define DRAWLIST_PICTURESTRIPS_H

#include <memory>
#include <utility>
#include <vector>

class TCanvas;
class TImage;

namespace DrawListLib {

/// The pixel rows where the pads of `c` begin in a picture `height` high, top
/// down, each once: the places where the picture may be cut.
std::vector<int> PadRowStarts(TCanvas *c, unsigned int height);

/// The strips [first row, end row) a picture `height` high, whose pad rows
/// begin at `rows` (sorted), is cut into for `workers` workers: about half as
/// many strips as workers, as each repaints its neighbours, none of fewer
/// than two pad rows; top down, together the whole picture. Empty when
/// fewer than two strips would come out: the picture is painted whole.
std::vector<std::pair<int, int>> StripBounds(const std::vector<int> &rows, unsigned int height, int workers);

/// Paints the strip rows y0..y1 of the picture of `c` at `w` x `h`: only the
/// pads near the strip (those reaching within one pad height of it), in
/// their order, with everything that is not a pad; the canvas's list is put
/// back afterwards. The whole image comes back, its strip rows painted.
std::unique_ptr<TImage> PaintStrip(TCanvas *c, unsigned int w, unsigned int h, int y0, int y1);

} // namespace DrawListLib

#endif
