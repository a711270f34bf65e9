/*
 * Decides how many worker processes to use, forks them and gathers what they write. StartWorkers
 * gives each worker a pipe whose read end stays in the session; CollectWorkers then drains the
 * pipes, reaps the workers and fills in the status and known flags that WorkerFate turns into
 * words. Pids, pipes and streams share one index per worker, so their order must not change in
 * between.
 */
#include "../inc/WorkerPool.h"
#include "../inc/PageEngineName.h"

#include "TEnv.h"
#include "TError.h"
#include "TGuiFactory.h"
#include "TROOT.h"
#include "TVirtualX.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#ifdef DRAWLIST_HAVE_FORK
#include <csignal>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace DrawListLib {

int RequestedWorkers()
{
   const char *env = std::getenv("QTROOTGUI_WORKERS");
   const char *from = "QTROOTGUI_WORKERS";
   // A variable that is set but empty still wins over the QtRootGui.Workers setting and gives 0.
   TString value = env ? env : "";
   if (!env) {
      value = gEnv ? gEnv->GetValue("QtRootGui.Workers", "") : "";
      from = "QtRootGui.Workers";
   }
   value = value.Strip(TString::kBoth);
   if (value.IsNull())
      return 0;
   // Six digits at most keep Atoi within int: "999999" is accepted, while "1000000" and "-2" give
   // the warning and 0.
   if (!value.IsDigit() || value.Length() > 6) {
      static bool told = false;
      if (!told)
         Warning(kPageEngine, "%s=%s is not a number of workers: one per core is used", from, value.Data());
      told = true;
      return 0;
   }
   return value.Atoi();
}

int CoresAvailable()
{
#ifdef DRAWLIST_HAVE_FORK
#ifdef CPU_COUNT
   // The affinity mask counts just the cores this process may run on: bound to 4 of 64, it gets 4.
   cpu_set_t set;
   if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
      return CPU_COUNT(&set);
#endif
   const long n = sysconf(_SC_NPROCESSORS_ONLN);
   return n > 0 ? int(n) : 1;
#else
   return 1;
#endif
}

#ifdef DRAWLIST_HAVE_FORK

bool StartWorkers(int n, const std::function<void(int, int)> &work, TWorkers &workers)
{
   // Output still buffered would be written a second time by a worker that
   // flushes it.
   std::cout.flush();
   std::cerr.flush();
   std::fflush(nullptr);

   const pid_t session = ::getpid();
   for (int w = 0; w < n; ++w) {
      int fds[2];
      if (pipe(fds) != 0)
         break;
      const pid_t pid = fork();
      if (pid == 0) {
         // A worker never outlives the session: it would hold the locks it
         // inherited from the session, and work for nobody.
         ::prctl(PR_SET_PDEATHSIG, SIGKILL);
         // If the session died before prctl took effect, no signal will come; the changed parent
         // gives that away.
         if (::getppid() != session)
            _exit(1);
         ::close(fds[0]);
         // Read ends of earlier workers, inherited through fork.
         for (int fd : workers.pipes)
            ::close(fd);
         work(w, fds[1]);
         _exit(0);
      }
      ::close(fds[1]);
      if (pid < 0) {
         ::close(fds[0]);
         break;
      }
      workers.pids.push_back(pid);
      workers.pipes.push_back(fds[0]);
   }
   // True even when pipe or fork failed partway, so there may be fewer than n workers.
   return !workers.pids.empty();
}

std::vector<std::string> CollectWorkers(TWorkers &workers, const std::function<bool()> &abandon)
{
   bool stopped = false;
   // A pipe ends when its worker has left.
   std::vector<std::string> streams(workers.pipes.size());
   std::vector<pollfd> open;
   for (int fd : workers.pipes)
      open.push_back({fd, POLLIN, 0});
   size_t left = open.size();
   std::vector<char> buffer(65536);
   while (left > 0) {
      // Looked at at least every 50 ms: the workers of abandoned work are
      // killed, their pipes then end.
      if (!stopped && abandon && abandon()) {
         for (int pid : workers.pids)
            ::kill(pid, SIGKILL);
         stopped = true;
      }
      const int ready = poll(open.data(), open.size(), 50);
      if (ready < 0 && errno == EINTR)
         continue;
      if (ready < 0)
         break;
      for (size_t k = 0; k < open.size(); ++k) {
         if (open[k].fd < 0 || !(open[k].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
         const ssize_t got = ::read(open[k].fd, buffer.data(), buffer.size());
         if (got > 0) {
            streams[k].append(buffer.data(), size_t(got));
         } else if (got == 0 || errno != EINTR) {
            ::close(open[k].fd);
            // poll skips negative descriptors, so the entry can stay and k still matches its
            // stream.
            open[k].fd = -1;
            --left;
         }
      }
   }
   for (pollfd &p : open)
      if (p.fd >= 0)
         ::close(p.fd);
   workers.pipes.clear();
   workers.status.assign(workers.pids.size(), 0);
   workers.known.assign(workers.pids.size(), false);
   // Reaped only after the pipes are drained: a worker blocked on a full pipe would never exit.
   for (size_t k = 0; k < workers.pids.size(); ++k) {
      pid_t r;
      do
         r = waitpid(workers.pids[k], &workers.status[k], 0);
      while (r < 0 && errno == EINTR);
      // If waitpid failed, the status is still 0, which would otherwise read as a normal exit.
      workers.known[k] = r == workers.pids[k];
   }
   return streams;
}

void DetachWorker()
{
   for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGSYS, SIGPIPE, SIGTERM, SIGCHLD})
      std::signal(sig, SIG_DFL);
   // Serial painting would only be flagged by ROOT's handler of a Ctrl-C, so
   // the workers finish their work.
   std::signal(SIGINT, SIG_IGN);
   // Cleared first, because gVirtualX is fetched anew through this pointer at each use, which
   // would undo the assignment below.
   gPtr2VirtualX = nullptr;
   gVirtualX = gGXBatch;
   gGuiFactory = gBatchGuiFactory;
   gROOT->SetBatch(kTRUE);
}

TString WorkerFate(int status, bool known)
{
   if (known && WIFSIGNALED(status))
      return TString::Format("was killed by signal %d", WTERMSIG(status));
   if (known && WIFEXITED(status))
      return TString::Format("ended with status %d", WEXITSTATUS(status));
   return "died";
}

#endif

} // namespace DrawListLib
