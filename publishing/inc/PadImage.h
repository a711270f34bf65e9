// Pictures of pads, painted off screen into PNG bytes, and the guard that
// gives the user's canvas back as it was.
#ifndef DRAWLIST_PADIMAGE_H
#define DRAWLIST_PADIMAGE_H

#include "Rtypes.h"

#include <memory>
#include <string>

class TCanvas;
class TImage;
class TVirtualPad;

namespace DrawListLib {

/// Paints `pad` alone into a `w` x `h` PNG. A pad inside the canvas is painted
/// as if it filled the whole canvas, so its frame, statistics box and legend
/// are laid out anew at the full size rather than magnified from a few pixels.
/// The canvas is resized to `w` x `h` for this; hold a TCanvasRestorer
/// around the calls. False, without a message, when no picture came out.
bool PaintPadPng(TVirtualPad *pad, UInt_t w, UInt_t h, std::string &png);

/// PaintPadPng's two steps: the picture of `pad` (null, without a message,
/// when none of that size came out), and its PNG bytes (false when empty).
std::unique_ptr<TImage> PaintPadImage(TVirtualPad *pad, UInt_t w, UInt_t h);
bool EncodePng(TImage *img, std::string &png);

/// Keeps a canvas's size, the current pad and ROOT's batch flag, and puts
/// them back when it goes out of scope. While it lives, painting goes off
/// screen (batch), so pictures never depend on what a window shows.
class TCanvasRestorer {
public:
   explicit TCanvasRestorer(TCanvas *c);
   ~TCanvasRestorer();
   TCanvasRestorer(const TCanvasRestorer &) = delete;
   TCanvasRestorer &operator=(const TCanvasRestorer &) = delete;

private:
   TCanvas *fCanvas;
   UInt_t fWw, fWh;
   TVirtualPad *fPad;
   Bool_t fBatch;
};

} // namespace DrawListLib

#endif
