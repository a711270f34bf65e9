// The session's own paintings of its canvases off screen. ROOT's pad painter
// asks the graphics backend, by class name, whether it is macOS's at every
// change of fill colour: once per bin of a colour map. Where that class has no
// dictionary each answer goes through the interpreter, and the session's one
// update of a canvas of maps spends nearly all its time there. While a
// TBatchPainting lives, a batch session's backend is one that answers that
// question at once and does everything else exactly as ROOT's batch backend.
#ifndef DRAWLIST_PUBLISHING_BATCHPAINTING_H
#define DRAWLIST_PUBLISHING_BATCHPAINTING_H

class TCanvas;
class TVirtualX;

namespace DrawListLib {

class TBatchPainting {
public:
   /// Takes effect only while the session paints off screen (ROOT's batch
   /// backend in place); otherwise it changes nothing.
   TBatchPainting();
   ~TBatchPainting();
   TBatchPainting(const TBatchPainting &) = delete;
   TBatchPainting &operator=(const TBatchPainting &) = delete;

private:
   TVirtualX *fSaved = nullptr; // the backend to put back, when replaced
};

/// `c->Update()` under a TBatchPainting: the procedures' one update of a canvas.
void UpdateOffScreen(TCanvas *c);

} // namespace DrawListLib

#endif
