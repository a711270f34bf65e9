// The end of a session after a large canvas. ROOT ends a session by deleting
// the histograms its files hold, each deletion walking every pad of every
// canvas still open, and only then the canvases: after thousands of pads that
// takes minutes. The canvases the procedures made are deleted first instead,
// as the session ends (".q", the end of "root -q"); the files' histograms then
// go without a canvas to walk. A PyROOT script's own files are deleted by
// Python before either hook runs.
#ifndef DRAWLIST_PLOTTING_SESSIONEND_H
#define DRAWLIST_PLOTTING_SESSIONEND_H

#include "RtypesCore.h"

class TCanvas;

namespace DrawListLib {

/// `c` is deleted ahead of the files' histograms when the session ends, if
/// it is still open then.
void CloseBeforeFilesAtEnd(TCanvas *c);

/// Deletes `c`, a canvas whose pads, frames, titles, legends, stacks and
/// copies nothing outside it holds, without announcing each of them to ROOT's
/// clean-up list (ROOT's own switch, TROOT::SetMustClean, which still tells
/// the objects that require it): each would walk every open file's objects
/// and every pad of the other canvases.
void DeleteUnheldCanvas(TCanvas *c);

} // namespace DrawListLib

/// Deletes the procedures' canvases still open; called as the session ends
/// (the slot of TApplication's "Terminate(Int_t)" signal).
void DrawListCloseCanvasesAtEnd(Int_t status = 0);

#endif
