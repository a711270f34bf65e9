// ROOT's statistics box of a histogram, made without painting it.
//
// ROOT makes a histogram's box ("stats" in its list of functions) while it
// paints the histogram alone (not "same"); painting a 2-D map for every box
// would cost a whole map each. The box is made here by the part of ROOT's
// painter that makes it (THistPainter::PaintStat, PaintStat2 for 2-D and
// PaintStat3 for 3-D histograms), in the current pad, with the arguments
// ROOT's own painting gives it, so the box is the one a painting makes.
#ifndef DRAWLIST_STATSBOXES_H
#define DRAWLIST_STATSBOXES_H

class TH1;

namespace DrawListLib {

/// Makes or fills the statistics box of `h` in the current pad as painting
/// `h` alone there would, unless `h` shows none (TH1::SetStats(kFALSE)).
void MakeStatsBox(TH1 *h);

/// True when DRAWLIST_TEST_STATS_BY_PAINTING is set: a test's road to the
/// boxes made by painting each histogram alone and updating the canvas, as
/// DrawFList made them before; the test compares both roads' pages byte for byte.
bool StatsBoxesByPainting();

} // namespace DrawListLib

#endif
