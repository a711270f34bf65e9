// The histograms as stored, kept where a procedure changes them for drawing:
// DrawFList scales each file's histogram to the first file's maximum, and the
// tests of its pads must weigh what was measured, not the drawing (a scaled
// count carries weights to ROOT's chi2 test). A copy is taken before the
// first scaling and stands for the histogram as long as the histogram is as
// the last scaling left it; ROOT's clean-ups tell when a histogram is deleted.
#ifndef DRAWLIST_STOREDHISTOGRAMS_H
#define DRAWLIST_STOREDHISTOGRAMS_H

class TH1;

namespace CompareRunsLib {

/// Called before `h` is changed for drawing: keeps a copy of it as stored,
/// unless an earlier call's copy still stands for it (h unchanged since).
void KeepStored(TH1 *h);

/// Called after the change: what `h` is now, so that a later KeepStored can
/// tell an unchanged histogram from one refilled meanwhile.
void NoteDrawn(const TH1 *h);

/// The stored copy kept for `h`, or `h` itself when none was kept.
const TH1 *StoredHistogram(const TH1 *h);

} // namespace CompareRunsLib

#endif
