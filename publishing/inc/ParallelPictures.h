// The pictures of a published page, painted side by side in worker processes.
//
// ROOT's painting is not thread-safe, but a forked process holds its own copy
// of every canvas: each worker paints a share of the pictures on its copy and
// writes them through WriteFileReplacing, and leaves with _exit, so it never
// runs the session's exit handlers (which would close, and write to, the
// session's open files). The session's canvases, current pad, directory and
// window-system connection are left alone; the workers' ROOT messages are
// given again by the session, in the order serial painting would give them.
// A canvas picture of many pad rows is painted in horizontal strips by
// several workers (each strip with the pad rows next to it, so that nothing
// drawn across a pad's edge is missed) and put together by the last of them.
//
// Number of workers: the environment variable QTROOTGUI_WORKERS, else the
// entry "QtRootGui.Workers" of ROOT's resources (.rootrc); 0 or unset means
// one per core the process may run on, 1 means serial. Never more than one
// per picture; a page of few pictures, a session with ROOT's implicit
// multi-threading on, or a system without fork paints serially.
#ifndef DRAWLIST_PARALLELPICTURES_H
#define DRAWLIST_PARALLELPICTURES_H

#include "TString.h"

#include <functional>
#include <vector>

class TVirtualPad;

namespace DrawListLib {

/// Told of each pad the zoom view is asked to show, in job order, as serial
/// painting would tell it; the last one is the pad the zoom view ends on.
using TShowPad = std::function<void(TVirtualPad *)>;

/// Told, as the work goes, how much of a stage is done: `what` names the
/// stage ("pictures", "live data"), `done` of `total` are finished.
using TPublishProgress = std::function<void(const char *what, size_t done, size_t total)>;

/// One picture of a page: `pad` painted at `width` x `height` into `path`,
/// as the zoom view shows it (a pad alone, enlarged) when `zoomed`, otherwise
/// as it is (the whole canvas).
struct TPictureJob {
   TVirtualPad *pad;
   bool zoomed;
   unsigned int width, height;
   TString path;
};

/// Paints and writes every job, in worker processes when that pays. A
/// picture ROOT's painter cannot give (no picture, an exception, its worker
/// died: a Warning says which) is passed over and marked in `unpainted`;
/// like the serial loop it stands for, it stops at the first picture that
/// cannot be written (in job order), whose ROOT messages are the last ones
/// given. `meanwhile`, when given, is the session's own work that paints
/// nothing: it runs once, while the workers paint (before the pictures when
/// painting serially). Returns, per job, whether its picture was written;
/// the canvases are left as they were. `progress`, when given, hears of the
/// pictures taken in hand (at least every 50 ms while workers paint).
std::vector<bool> RenderPictures(const std::vector<TPictureJob> &jobs, const TShowPad &showPad,
                                 const std::function<void()> &meanwhile = {},
                                 std::vector<bool> *unpainted = nullptr, const TPublishProgress &progress = {});

/// How many worker processes RenderPictures uses for `jobs` pictures (1:
/// serial, in the session itself).
int PictureWorkers(size_t jobs);

} // namespace DrawListLib

#endif
