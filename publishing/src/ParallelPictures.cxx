#include "../inc/ParallelPictures.h"

#include "../inc/FileWriter.h"
#include "../inc/PadImage.h"

#include "TCanvas.h"
#include "TEnv.h"
#include "TError.h"
#include "TGuiFactory.h"
#include "TImage.h"
#include "TList.h"
#include "TROOT.h"
#include "TVirtualPad.h"
#include "TVirtualX.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#ifndef _WIN32
#include <csignal>
#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#define QTROOTGUI_HAVE_FORK 1
#endif

namespace DrawListLib {

namespace {

/// Fewer pictures than this are painted in the session itself: for a canvas
/// of one pad (two pictures) forking and the first paint in a fresh copy
/// take what they save; from three pictures on, workers take a third less
/// time and more (measured on 2-D maps at 900 x 600).
constexpr size_t kMinParallelJobs = 3;

bool PaintAndWrite(const TPictureJob &job, const TShowPad &showPad)
{
   std::string png;
   if (job.zoomed && showPad)
      showPad(job.pad);
   const bool painted = PaintPadPng(job.pad, job.width, job.height, png);
   return painted && WriteFileReplacing(job.path, png);
}

/// The serial road: jobs in order, stopping at the first failure. `done`
/// holds the jobs already written elsewhere; the canvases get their size,
/// the current pad and the batch flag back.
void RenderSerially(const std::vector<TPictureJob> &jobs, const TShowPad &showPad, std::vector<bool> &done)
{
   std::unique_ptr<TCanvasRestorer> restore;
   TCanvas *restored = nullptr;
   for (size_t i = 0; i < jobs.size(); ++i) {
      if (done[i])
         continue;
      TCanvas *c = jobs[i].pad ? jobs[i].pad->GetCanvas() : nullptr;
      if (c && c != restored) {
         restore.reset();
         restore.reset(new TCanvasRestorer(c));
         restored = c;
      }
      if (!PaintAndWrite(jobs[i], showPad))
         return;
      done[i] = true;
   }
}

/// The worker count asked for: QTROOTGUI_WORKERS, else QtRootGui.Workers;
/// 0 when neither says (one per core). A value that is not a count is told
/// once and ignored.
int RequestedWorkers()
{
   const char *env = std::getenv("QTROOTGUI_WORKERS");
   const char *from = "QTROOTGUI_WORKERS";
   TString value = env ? env : "";
   if (!env) {
      value = gEnv ? gEnv->GetValue("QtRootGui.Workers", "") : "";
      from = "QtRootGui.Workers";
   }
   value = value.Strip(TString::kBoth);
   if (value.IsNull())
      return 0;
   if (!value.IsDigit() || value.Length() > 6) {
      static bool told = false;
      if (!told)
         Warning("TQtCanvas2Html", "%s=%s is not a number of workers: one per core is used", from, value.Data());
      told = true;
      return 0;
   }
   return value.Atoi();
}

int CoresAvailable()
{
#ifdef QTROOTGUI_HAVE_FORK
#ifdef CPU_COUNT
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

#ifdef QTROOTGUI_HAVE_FORK

enum ETaskState : int { kPending = 0, kPainting, kWritten, kFailed };

/// A share of the work: a whole job, or one horizontal strip of a canvas
/// picture (rows y0 to y1), which the worker finishing the last strip of its
/// job puts together and writes.
struct TTask {
   size_t job;
   int strip; // -1: the whole job
   int y0, y1;
};

/// Shared between the session and its workers (an anonymous shared mapping):
/// the next task to take, the stop flag, per task its state and worker, per
/// split job the strips done and the picture's pixels.
struct TBoard {
   std::atomic<int> *next, *stop, *state, *owner, *stripsDone;
   UInt_t *pixels; // w x h per split job, one after the other
   void *mem = nullptr;
   size_t size = 0;

   bool Map(size_t tasks, size_t splitJobs, size_t pixelsPerJob)
   {
      const size_t counters = 2 + 2 * tasks + splitJobs;
      size = counters * sizeof(std::atomic<int>) + splitJobs * pixelsPerJob * sizeof(UInt_t);
      mem = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
      if (mem == MAP_FAILED) {
         mem = nullptr;
         return false;
      }
      std::atomic<int> *c = static_cast<std::atomic<int> *>(mem);
      for (size_t i = 0; i < counters; ++i)
         new (c + i) std::atomic<int>(0);
      next = c;
      stop = c + 1;
      state = c + 2;
      owner = state + tasks;
      stripsDone = owner + tasks;
      pixels = reinterpret_cast<UInt_t *>(stripsDone + splitJobs);
      for (size_t i = 0; i < tasks; ++i)
         owner[i].store(-1);
      return true;
   }
   ~TBoard()
   {
      if (mem)
         munmap(mem, size);
   }
};

/// The pixel rows of the pads of a canvas picture, top down: the places
/// where it may be cut into strips.
std::vector<int> PadRowStarts(TCanvas *c, unsigned int height)
{
   std::vector<int> starts;
   TIter next(c->GetListOfPrimitives());
   while (TObject *obj = next())
      if (obj->InheritsFrom(TVirtualPad::Class())) {
         TVirtualPad *p = static_cast<TVirtualPad *>(obj);
         starts.push_back(int((1. - p->GetAbsYlowNDC() - p->GetAbsHNDC()) * height + 0.5));
      }
   std::sort(starts.begin(), starts.end());
   starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
   return starts;
}

/// In a worker: paints the strip rows y0..y1 of a canvas picture. Only the
/// pads near the strip are painted (those reaching within one pad height of
/// it, so that whatever a neighbour draws across its edge is there too), in
/// their order, with everything that is not a pad; the canvas's list is put
/// back afterwards.
std::unique_ptr<TImage> PaintStrip(TCanvas *c, unsigned int w, unsigned int h, int y0, int y1)
{
   TList *prims = c->GetListOfPrimitives();
   std::vector<std::pair<TObject *, TString>> all;
   double reach = 0;
   {
      TObjLink *lnk = prims->FirstLink();
      for (; lnk; lnk = lnk->Next()) {
         all.emplace_back(lnk->GetObject(), lnk->GetOption());
         if (lnk->GetObject()->InheritsFrom(TVirtualPad::Class()))
            reach = std::max(reach, static_cast<TVirtualPad *>(lnk->GetObject())->GetAbsHNDC() * h);
      }
   }
   prims->Clear("nodelete");
   for (const auto &item : all) {
      if (item.first->InheritsFrom(TVirtualPad::Class())) {
         TVirtualPad *p = static_cast<TVirtualPad *>(item.first);
         const double top = (1. - p->GetAbsYlowNDC() - p->GetAbsHNDC()) * h, bottom = top + p->GetAbsHNDC() * h;
         if (bottom + reach < y0 - 1 || top - reach > y1 + 1)
            continue;
      }
      prims->Add(item.first, item.second);
   }
   std::unique_ptr<TImage> img = PaintPadImage(c, w, h);
   prims->Clear("nodelete");
   for (const auto &item : all)
      prims->Add(item.first, item.second);
   return img;
}

struct TMessage {
   int level;
   std::string location, text;
   bool operator==(const TMessage &o) const { return level == o.level && location == o.location && text == o.text; }
};

/// In a worker: the pipe its ROOT messages go to, and the task painting.
int gMessagePipe = -1;
int gCurrentTask = -1;

/// A worker's ROOT messages go to the session, which gives them in job order.
void SendMessage(int level, Bool_t, const char *location, const char *msg)
{
   const std::string loc = location ? location : "", text = msg ? msg : "";
   std::string record(4 * sizeof(int), '\0');
   const int header[4] = {gCurrentTask, level, int(loc.size()), int(text.size())};
   std::memcpy(&record[0], header, sizeof(header));
   record += loc;
   record += text;
   WriteAll(gMessagePipe, record.data(), record.size());
}

/// The messages per job, in task order (the strips of a picture top down);
/// a message that strips of one picture gave alike is kept once.
std::vector<std::vector<TMessage>> ParseMessages(const std::vector<std::string> &streams,
                                                 const std::vector<TTask> &tasks, size_t jobs)
{
   std::vector<std::vector<TMessage>> byTask(tasks.size());
   for (const std::string &s : streams) {
      size_t at = 0;
      while (at + 4 * sizeof(int) <= s.size()) {
         int header[4];
         std::memcpy(header, s.data() + at, sizeof(header));
         at += sizeof(header);
         if (header[2] < 0 || header[3] < 0 || at + size_t(header[2]) + size_t(header[3]) > s.size())
            break;
         TMessage m{header[1], s.substr(at, size_t(header[2])), s.substr(at + size_t(header[2]), size_t(header[3]))};
         at += size_t(header[2]) + size_t(header[3]);
         if (header[0] >= 0 && size_t(header[0]) < tasks.size())
            byTask[size_t(header[0])].push_back(m);
      }
   }
   std::vector<std::vector<TMessage>> byJob(jobs);
   for (size_t t = 0; t < tasks.size(); ++t) {
      std::vector<TMessage> &list = byJob[tasks[t].job];
      const bool strip = tasks[t].strip >= 0;
      for (const TMessage &m : byTask[t])
         if (!strip || std::find(list.begin(), list.end(), m) == list.end())
            list.push_back(m);
   }
   return byJob;
}

void Replay(int level, const char *location, const char *fmt, ...)
{
   va_list ap;
   va_start(ap, fmt);
   ErrorHandler(level, location, fmt, ap);
   va_end(ap);
}

/// What became of a worker, for the Error naming the pad it was painting.
TString Fate(int status, bool known)
{
   if (known && WIFSIGNALED(status))
      return TString::Format("was killed by signal %d", WTERMSIG(status));
   if (known && WIFEXITED(status))
      return TString::Format("ended with status %d", WEXITSTATUS(status));
   return "died";
}

/// In a worker: one task. A strip's rows go to the shared pixels; the worker
/// that finishes the last strip of a picture writes it.
bool RunTask(const std::vector<TPictureJob> &jobs, const TTask &task, int splitIndex, size_t nStrips,
             const TShowPad &showPad, TBoard &board)
{
   const TPictureJob &job = jobs[task.job];
   if (task.strip < 0)
      return PaintAndWrite(job, showPad);
   TCanvas *c = job.pad->GetCanvas();
   std::unique_ptr<TImage> img = PaintStrip(c, job.width, job.height, task.y0, task.y1);
   UInt_t *argb = img ? img->GetArgbArray() : nullptr;
   if (!argb) {
      Error("TQtCanvas2Html", "could not paint the pad %s into a %u x %u picture", job.pad->GetName(), job.width,
            job.height);
      return false;
   }
   UInt_t *pixels = board.pixels + size_t(splitIndex) * job.width * job.height;
   std::memcpy(pixels + size_t(task.y0) * job.width, argb + size_t(task.y0) * job.width,
               size_t(task.y1 - task.y0) * job.width * sizeof(UInt_t));
   if (size_t(board.stripsDone[splitIndex].fetch_add(1) + 1) < nStrips)
      return true;
   // The last strip: every row is in place.
   std::memcpy(argb, pixels, size_t(job.width) * job.height * sizeof(UInt_t));
   std::string png;
   if (!EncodePng(img.get(), png)) {
      Error("TQtCanvas2Html", "could not paint the pad %s into a %u x %u picture", job.pad->GetName(), job.width,
            job.height);
      return false;
   }
   return WriteFileReplacing(job.path, png);
}

/// In the forked worker: cut every tie to the session's window system and
/// error handler, then take tasks until none is left or one failed. Never
/// returns.
[[noreturn]] void RunWorker(const std::vector<TPictureJob> &jobs, const std::vector<TTask> &tasks,
                            const std::vector<int> &splitIndex, const std::vector<size_t> &strips,
                            const TShowPad &showPad, TBoard &board, int worker, int pipeOut)
{
   // A crash is the session's to report; ROOT's handlers would print a stack
   // trace or run the session's exit code.
   for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGSYS, SIGPIPE, SIGTERM, SIGCHLD})
      std::signal(sig, SIG_DFL);
   // A Ctrl-C at the prompt is the session's: serial painting would only be
   // flagged by ROOT's handler, so the workers finish their pictures.
   std::signal(SIGINT, SIG_IGN);
   gMessagePipe = pipeOut;
   SetErrorHandler(SendMessage);
   // Painting goes off screen and through ROOT's batch graphics only: the
   // session's connection to the window system is never written to.
   gPtr2VirtualX = nullptr;
   gVirtualX = gGXBatch;
   gGuiFactory = gBatchGuiFactory;
   gROOT->SetBatch(kTRUE);
   for (;;) {
      if (board.stop->load())
         break;
      const int i = board.next->fetch_add(1);
      if (i < 0 || size_t(i) >= tasks.size())
         break;
      const TTask &task = tasks[size_t(i)];
      gCurrentTask = i;
      board.owner[i].store(worker);
      board.state[i].store(kPainting);
      TCanvas *c = jobs[task.job].pad ? jobs[task.job].pad->GetCanvas() : nullptr;
      if (c && !c->IsBatch()) {
         // An on-screen canvas of this copy is made a batch one, so that its
         // resizing reaches no window.
         c->SetCanvasImp(gBatchGuiFactory->CreateCanvasImp(c, c->GetTitle(), c->GetWw(), c->GetWh()));
         c->SetBatch(kTRUE);
      }
      bool ok = false;
      try {
         ok = RunTask(jobs, task, splitIndex[task.job], strips[task.job], showPad, board);
      } catch (const std::exception &e) {
         // Told like any other message of the task, in its place.
         Error("TQtCanvas2Html", "painting %s failed: %s", jobs[task.job].path.Data(), e.what());
      } catch (...) {
         Error("TQtCanvas2Html", "painting %s failed", jobs[task.job].path.Data());
      }
      board.state[i].store(ok ? kWritten : kFailed);
      if (!ok)
         board.stop->store(1);
   }
   _exit(0);
}

/// The tasks of the jobs: a canvas picture in strips of whole pad rows when
/// it holds rows enough to keep several workers busy, the rest whole; the
/// strips first, as they are the longest.
std::vector<TTask> PlanTasks(const std::vector<TPictureJob> &jobs, int workers, std::vector<int> &splitIndex,
                             std::vector<size_t> &strips, size_t &splitJobs)
{
   std::vector<TTask> tasks, whole;
   splitIndex.assign(jobs.size(), -1);
   strips.assign(jobs.size(), 0);
   splitJobs = 0;
   for (size_t j = 0; j < jobs.size(); ++j) {
      const TPictureJob &job = jobs[j];
      TCanvas *c = job.pad ? job.pad->GetCanvas() : nullptr;
      std::vector<int> rows;
      if (!job.zoomed && c && job.pad == c)
         rows = PadRowStarts(c, job.height);
      // Each strip repaints the pad rows next to it: cut into about half as
      // many strips as workers, and never strips of fewer than two rows.
      const size_t n = std::min(rows.size() / 2, size_t(workers / 2));
      if (n < 2) {
         whole.push_back({j, -1, 0, 0});
         continue;
      }
      splitIndex[j] = int(splitJobs++);
      strips[j] = n;
      for (size_t k = 0; k < n; ++k) {
         const int y0 = k == 0 ? 0 : rows[k * rows.size() / n];
         const int y1 = k + 1 == n ? int(job.height) : rows[(k + 1) * rows.size() / n];
         tasks.push_back({j, int(k), y0, y1});
      }
   }
   tasks.insert(tasks.end(), whole.begin(), whole.end());
   return tasks;
}

/// Parallel road; false when no worker could be started (then nothing was
/// done and the serial road takes over).
bool RenderInWorkers(const std::vector<TPictureJob> &jobs, const TShowPad &showPad, int workers,
                     const std::function<void()> &meanwhile, std::vector<bool> &done)
{
   std::vector<int> splitIndex;
   std::vector<size_t> strips;
   size_t splitJobs = 0;
   const std::vector<TTask> tasks = PlanTasks(jobs, workers, splitIndex, strips, splitJobs);
   size_t pixelsPerJob = 0;
   for (size_t j = 0; j < jobs.size(); ++j)
      if (splitIndex[j] >= 0)
         pixelsPerJob = std::max(pixelsPerJob, size_t(jobs[j].width) * jobs[j].height);
   TBoard board;
   if (!board.Map(tasks.size(), splitJobs, pixelsPerJob))
      return false;
   workers = int(std::min(size_t(workers), tasks.size()));

   // Output still buffered would be written a second time by a worker that
   // flushes it.
   std::cout.flush();
   std::cerr.flush();
   std::fflush(nullptr);

   std::vector<pid_t> pids;
   std::vector<int> pipes;
   const pid_t session = ::getpid();
   for (int w = 0; w < workers; ++w) {
      int fds[2];
      if (pipe(fds) != 0)
         break;
      const pid_t pid = fork();
      if (pid == 0) {
         // A worker never outlives the session: it would hold the page's
         // lock, inherited from the session, and paint for nobody.
         ::prctl(PR_SET_PDEATHSIG, SIGKILL);
         if (::getppid() != session)
            _exit(1);
         ::close(fds[0]);
         for (int fd : pipes)
            ::close(fd);
         RunWorker(jobs, tasks, splitIndex, strips, showPad, board, w, fds[1]);
      }
      ::close(fds[1]);
      if (pid < 0) {
         ::close(fds[0]);
         break;
      }
      pids.push_back(pid);
      pipes.push_back(fds[0]);
   }
   if (pids.empty())
      return false;
   // The session's own share, on its own copy, while the workers paint.
   if (meanwhile)
      meanwhile();

   // Every worker's messages are read as they come, so that none blocks on a
   // full pipe; a pipe ends when its worker has left.
   std::vector<std::string> streams(pipes.size());
   std::vector<pollfd> open;
   for (int fd : pipes)
      open.push_back({fd, POLLIN, 0});
   size_t left = open.size();
   std::vector<char> buffer(65536);
   while (left > 0) {
      if (poll(open.data(), open.size(), -1) < 0) {
         if (errno == EINTR)
            continue;
         break;
      }
      for (size_t k = 0; k < open.size(); ++k) {
         if (open[k].fd < 0 || !(open[k].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
         const ssize_t got = ::read(open[k].fd, buffer.data(), buffer.size());
         if (got > 0) {
            streams[k].append(buffer.data(), size_t(got));
         } else if (got == 0 || errno != EINTR) {
            ::close(open[k].fd);
            open[k].fd = -1;
            --left;
         }
      }
   }
   for (pollfd &p : open)
      if (p.fd >= 0)
         ::close(p.fd);
   std::vector<int> status(pids.size(), 0);
   std::vector<bool> known(pids.size(), false);
   for (size_t k = 0; k < pids.size(); ++k) {
      pid_t r;
      do
         r = waitpid(pids[k], &status[k], 0);
      while (r < 0 && errno == EINTR);
      known[k] = r == pids[k];
   }

   // Per job: written when all its tasks were; the first task that died or
   // failed decides.
   const size_t n = jobs.size();
   std::vector<int> outcome(n, kWritten);
   std::vector<int> diedTask(n, -1);
   for (size_t i = 0; i < tasks.size(); ++i) {
      const int s = board.state[i].load();
      int &o = outcome[tasks[i].job];
      if (s == kPainting && diedTask[tasks[i].job] < 0)
         diedTask[tasks[i].job] = int(i);
      if (s == kPainting || (s == kFailed && o != kPainting) || (s == kPending && o == kWritten))
         o = s;
   }
   // The session gives the workers' messages in job order and stops where
   // serial painting would have stopped.
   const std::vector<std::vector<TMessage>> messages = ParseMessages(streams, tasks, n);
   bool failed = false;
   for (size_t j = 0; j < n && !failed; ++j) {
      // The zoom view ends on the last pad it was asked to show, as when the
      // session paints alone.
      if (jobs[j].zoomed && outcome[j] != kPending && showPad)
         showPad(jobs[j].pad);
      for (const TMessage &m : messages[j])
         Replay(m.level > kError ? kError : m.level, m.location.c_str(), "%s", m.text.c_str());
      if (outcome[j] == kWritten) {
         done[j] = true;
      } else if (outcome[j] == kPainting) {
         const int w = board.owner[diedTask[j]].load();
         const bool k = w >= 0 && size_t(w) < pids.size();
         Error("TQtCanvas2Html", "the worker painting the pad %s %s: %s not written", jobs[j].pad->GetName(),
               Fate(k ? status[size_t(w)] : 0, k && known[size_t(w)]).Data(), jobs[j].path.Data());
         failed = true;
      } else if (outcome[j] == kFailed) {
         failed = true;
      }
      // kPending: no worker got to all of it (they could not all be made);
      // the serial road paints it.
   }
   if (!failed)
      RenderSerially(jobs, showPad, done);
   return true;
}

#endif

} // namespace

int PictureWorkers(size_t jobs)
{
   const int asked = RequestedWorkers();
   if (jobs == 0 || asked == 1)
      return 1;
#ifdef QTROOTGUI_HAVE_FORK
   // Threads of ROOT's pool would be missing in the copies, holding whatever
   // they held when the session forked.
   if (ROOT::IsImplicitMTEnabled())
      return 1;
   if (asked == 0 && jobs < kMinParallelJobs)
      return 1;
   const size_t wanted = asked > 0 ? size_t(asked) : size_t(CoresAvailable());
   return int(std::min(wanted, jobs));
#else
   return 1;
#endif
}

std::vector<bool> RenderPictures(const std::vector<TPictureJob> &jobs, const TShowPad &showPad,
                                 const std::function<void()> &meanwhile)
{
   std::vector<bool> done(jobs.size(), false);
   const int workers = PictureWorkers(jobs.size());
#ifdef QTROOTGUI_HAVE_FORK
   if (workers > 1 && RenderInWorkers(jobs, showPad, workers, meanwhile, done))
      return done;
#endif
   if (meanwhile)
      meanwhile();
   RenderSerially(jobs, showPad, done);
   return done;
}

} // namespace DrawListLib
