// Worker processes forked from the session. A forked copy holds its own copy
// of every canvas and may paint it freely (ROOT's painting is not
// thread-safe); it leaves with _exit, so it never runs the session's exit
// handlers, which would close, and write to, the session's open files.
#ifndef DRAWLIST_WORKERPOOL_H
#define DRAWLIST_WORKERPOOL_H

#include "TString.h"

#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#define DRAWLIST_HAVE_FORK 1
#endif

namespace DrawListLib {

/// The worker count asked for: the environment variable QTROOTGUI_WORKERS,
/// else the entry "QtRootGui.Workers" of ROOT's resources; 0 when neither
/// says (one per core). A value that is not a count is told once and ignored.
int RequestedWorkers();

/// The cores this process may run on.
int CoresAvailable();

#ifdef DRAWLIST_HAVE_FORK

/// The workers started, and once they have left, what became of each.
struct TWorkers {
   std::vector<int> pids;
   std::vector<int> pipes;   ///< the session's end of each worker's pipe
   std::vector<int> status;  ///< waitpid's status
   std::vector<bool> known;  ///< status is the worker's own
};

/// Forks up to `n` workers; worker w runs `work(w, pipeOut)`, writing what it
/// has to tell into `pipeOut`, and then leaves with _exit(0). A worker never
/// outlives the session. False when none could be started.
bool StartWorkers(int n, const std::function<void(int, int)> &work, TWorkers &workers);

/// Reads every worker's pipe as it comes (so that none blocks on a full one)
/// until all have left, then waits for them: the bytes of each pipe. Once
/// `abandon`, when given, says so, the workers are killed.
std::vector<std::string> CollectWorkers(TWorkers &workers, const std::function<bool()> &abandon = {});

/// In a worker: its crashes and signals are left to the session (ROOT's
/// handlers would print a stack trace or run the session's exit code, a
/// Ctrl-C at the prompt is the session's), and it paints off screen through
/// ROOT's batch graphics, never writing to the session's window system.
void DetachWorker();

/// What became of a worker, for an Error naming what it was doing:
/// "was killed by signal 9", "ended with status 1" or "died".
TString WorkerFate(int status, bool known);

#endif

} // namespace DrawListLib

#endif
