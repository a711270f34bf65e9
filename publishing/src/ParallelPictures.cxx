#include "../inc/ParallelPictures.h"
#include "../inc/PageEngineName.h"

#include "../../common/inc/FileWriter.h"
#include "../../common/inc/InterruptDeferral.h"
#include "../inc/PadImage.h"
#include "../inc/PictureStrips.h"
#include "../inc/WorkerMessages.h"
#include "../inc/WorkerPool.h"

#include "TCanvas.h"
#include "TError.h"
#include "TGuiFactory.h"
#include "TImage.h"
#include "TROOT.h"
#include "TVirtualPad.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#ifdef DRAWLIST_HAVE_FORK
#include <sys/mman.h>
#endif

namespace DrawListLib {

namespace {

/// Fewer pictures than this are painted in the session itself: for a canvas
/// of one pad (two pictures) forking and the first paint in a fresh copy
/// take what they save; from three pictures on, workers take a third less
/// time and more (measured on 2-D maps at 900 x 600).
constexpr size_t kMinParallelJobs = 3;

/// What became of a picture: written, not painted (ROOT's painter gave no
/// picture, threw, or its worker died: a placeholder can stand in), or
/// painted but not written (the folder or disk fails: the page fails).
enum EPicture : int { kPictureWritten, kPictureUnpainted, kPictureUnwritten };

EPicture PaintAndWrite(const TPictureJob &job, const TShowPad &showPad)
{
   std::string png;
   if (job.zoomed && showPad)
      showPad(job.pad);
   if (!PaintPadPng(job.pad, job.width, job.height, png))
      return kPictureUnpainted;
   return WriteFileReplacing(job.path, png, kPageEngine) ? kPictureWritten : kPictureUnwritten;
}

/// The serial road: jobs in order, past pictures that could not be painted,
/// stopping at one that could not be written. `done` holds the jobs already
/// written elsewhere; the canvases get their size, the current pad and the
/// batch flag back.
void RenderSerially(const std::vector<TPictureJob> &jobs, const TShowPad &showPad, std::vector<bool> &done,
                    std::vector<bool> &unpainted, const TPublishProgress &progress)
{
   std::unique_ptr<TCanvasRestorer> restore;
   TCanvas *restored = nullptr;
   for (size_t i = 0; i < jobs.size(); ++i) {
      // One a worker could not paint is not tried here: what ended the
      // worker would end the session.
      if (done[i] || unpainted[i])
         continue;
      if (TInterruptDeferral::Interrupted())
         return;
      TCanvas *c = jobs[i].pad ? jobs[i].pad->GetCanvas() : nullptr;
      if (c && c != restored) {
         restore.reset();
         restore.reset(new TCanvasRestorer(c));
         restored = c;
      }
      EPicture result = kPictureUnpainted;
      try {
         result = PaintAndWrite(jobs[i], showPad);
      } catch (const std::exception &e) {
         Warning(kPageEngine, "painting %s failed: %s", jobs[i].path.Data(), e.what());
      }
      if (result == kPictureUnwritten)
         return;
      done[i] = result == kPictureWritten;
      unpainted[i] = result == kPictureUnpainted;
      if (progress)
         progress("pictures", i + 1, jobs.size());
   }
}

#ifdef DRAWLIST_HAVE_FORK

enum ETaskState : int { kPending = 0, kPainting, kWritten, kFailed, kUnpainted };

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

/// In a worker: one task. A strip's rows go to the shared pixels; the worker
/// that finishes the last strip of a picture writes it.
ETaskState RunTask(const std::vector<TPictureJob> &jobs, const TTask &task, int splitIndex, size_t nStrips,
                   const TShowPad &showPad, TBoard &board)
{
   const TPictureJob &job = jobs[task.job];
   if (task.strip < 0) {
      const EPicture result = PaintAndWrite(job, showPad);
      return result == kPictureWritten ? kWritten : result == kPictureUnpainted ? kUnpainted : kFailed;
   }
   TCanvas *c = job.pad->GetCanvas();
   std::unique_ptr<TImage> img = PaintStrip(c, job.width, job.height, task.y0, task.y1);
   UInt_t *argb = img ? img->GetArgbArray() : nullptr;
   if (!argb)
      return kUnpainted;
   UInt_t *pixels = board.pixels + size_t(splitIndex) * job.width * job.height;
   std::memcpy(pixels + size_t(task.y0) * job.width, argb + size_t(task.y0) * job.width,
               size_t(task.y1 - task.y0) * job.width * sizeof(UInt_t));
   if (size_t(board.stripsDone[splitIndex].fetch_add(1) + 1) < nStrips)
      return kWritten;
   // The last strip: every row is in place.
   std::memcpy(argb, pixels, size_t(job.width) * job.height * sizeof(UInt_t));
   std::string png;
   if (!EncodePng(img.get(), png))
      return kUnpainted;
   return WriteFileReplacing(job.path, png, kPageEngine) ? kWritten : kFailed;
}

/// In the forked worker: cut every tie to the session's window system and
/// error handler, then take tasks until none is left or one failed.
void RunWorker(const std::vector<TPictureJob> &jobs, const std::vector<TTask> &tasks,
               const std::vector<int> &splitIndex, const std::vector<size_t> &strips, const TShowPad &showPad,
               TBoard &board, int worker, int pipeOut)
{
   DetachWorker();
   RelayMessagesTo(pipeOut);
   for (;;) {
      if (board.stop->load())
         break;
      const int i = board.next->fetch_add(1);
      if (i < 0 || size_t(i) >= tasks.size())
         break;
      const TTask &task = tasks[size_t(i)];
      RelayTask(i);
      board.owner[i].store(worker);
      board.state[i].store(kPainting);
      TCanvas *c = jobs[task.job].pad ? jobs[task.job].pad->GetCanvas() : nullptr;
      if (c && !c->IsBatch()) {
         // An on-screen canvas of this copy is made a batch one, so that its
         // resizing reaches no window.
         c->SetCanvasImp(gBatchGuiFactory->CreateCanvasImp(c, c->GetTitle(), c->GetWw(), c->GetWh()));
         c->SetBatch(kTRUE);
      }
      ETaskState result = kUnpainted;
      bool thrown = true;
      try {
         result = RunTask(jobs, task, splitIndex[task.job], strips[task.job], showPad, board);
         thrown = false;
      } catch (const std::exception &e) {
         // Told like any other message of the task, in its place.
         Warning(kPageEngine, "painting %s failed: %s", jobs[task.job].path.Data(), e.what());
      } catch (...) {
         Warning(kPageEngine, "painting %s failed", jobs[task.job].path.Data());
      }
      board.state[i].store(result);
      // A picture not painted gets a placeholder; one not written fails the page.
      if (result == kFailed)
         board.stop->store(1);
      // Painting that threw may have left this copy's canvases half painted:
      // the other workers take the rest.
      if (thrown)
         break;
   }
}

/// The workers' messages per job, in task order (the strips of a picture top
/// down); a message that strips of one picture gave alike is kept once.
std::vector<std::vector<TWorkerMessage>> MessagesByJob(const std::vector<std::string> &streams,
                                                       const std::vector<TTask> &tasks, size_t jobs)
{
   const std::vector<std::vector<TWorkerMessage>> byTask = MessagesByTask(streams, tasks.size());
   std::vector<std::vector<TWorkerMessage>> byJob(jobs);
   for (size_t t = 0; t < tasks.size(); ++t) {
      std::vector<TWorkerMessage> &list = byJob[tasks[t].job];
      const bool strip = tasks[t].strip >= 0;
      for (const TWorkerMessage &m : byTask[t])
         if (!strip || std::find(list.begin(), list.end(), m) == list.end())
            list.push_back(m);
   }
   return byJob;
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
   // Canvas pictures of several pages, as many as half the workers, keep
   // them busy whole: strips would only add the shared pixels of each.
   size_t canvases = 0;
   for (const TPictureJob &job : jobs)
      canvases += !job.zoomed && job.pad && job.pad == job.pad->GetCanvas();
   const bool split = canvases < 2 || 2 * canvases < size_t(workers);
   for (size_t j = 0; j < jobs.size(); ++j) {
      const TPictureJob &job = jobs[j];
      TCanvas *c = job.pad ? job.pad->GetCanvas() : nullptr;
      std::vector<int> rows;
      if (split && !job.zoomed && c && job.pad == c)
         rows = PadRowStarts(c, job.height);
      const std::vector<std::pair<int, int>> bounds = StripBounds(rows, job.height, workers);
      if (bounds.empty()) {
         whole.push_back({j, -1, 0, 0});
         continue;
      }
      splitIndex[j] = int(splitJobs++);
      strips[j] = bounds.size();
      for (size_t k = 0; k < bounds.size(); ++k)
         tasks.push_back({j, int(k), bounds[k].first, bounds[k].second});
   }
   tasks.insert(tasks.end(), whole.begin(), whole.end());
   return tasks;
}

/// Parallel road; false when no worker could be started (then nothing was
/// done and the serial road takes over).
bool RenderInWorkers(const std::vector<TPictureJob> &jobs, const TShowPad &showPad, int workers,
                     const std::function<void()> &meanwhile, std::vector<bool> &done, std::vector<bool> &unpainted,
                     const TPublishProgress &progress)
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

   TWorkers pool;
   const bool started = StartWorkers(
      workers, [&](int w, int pipeOut) { RunWorker(jobs, tasks, splitIndex, strips, showPad, board, w, pipeOut); },
      pool);
   if (!started)
      return false;
   // The session's own share, on its own copy, while the workers paint.
   if (meanwhile)
      meanwhile();
   const std::vector<std::string> streams = CollectWorkers(pool, [&] {
      if (progress) {
         size_t finished = 0;
         for (size_t i = 0; i < tasks.size(); ++i)
            finished += board.state[i].load() >= kWritten;
         progress("pictures", finished, tasks.size());
      }
      return TInterruptDeferral::Interrupted();
   });
   if (progress && !TInterruptDeferral::Interrupted())
      progress("pictures", tasks.size(), tasks.size());
   // An interrupted publication is abandoned: its workers were stopped, what
   // they said is of no use.
   if (TInterruptDeferral::Interrupted())
      return true;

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
      if (s == kPainting || (s == kFailed && o != kPainting) || (s == kUnpainted && o != kPainting && o != kFailed) ||
          (s == kPending && o == kWritten))
         o = s;
   }
   // The session gives the workers' messages in job order and stops where
   // serial painting would have stopped.
   const std::vector<std::vector<TWorkerMessage>> messages = MessagesByJob(streams, tasks, n);
   bool failed = false;
   for (size_t j = 0; j < n && !failed; ++j) {
      // The zoom view ends on the last pad it was asked to show, as when the
      // session paints alone.
      if (jobs[j].zoomed && outcome[j] != kPending && showPad)
         showPad(jobs[j].pad);
      for (const TWorkerMessage &m : messages[j])
         ReplayMessage(m);
      if (outcome[j] == kWritten) {
         done[j] = true;
      } else if (outcome[j] == kPainting) {
         const int w = board.owner[diedTask[j]].load();
         const bool k = w >= 0 && size_t(w) < pool.pids.size();
         Warning(kPageEngine, "the worker painting the pad %s %s: %s not painted", jobs[j].pad->GetName(),
                 WorkerFate(k ? pool.status[size_t(w)] : 0, k && pool.known[size_t(w)]).Data(), jobs[j].path.Data());
         unpainted[j] = true;
      } else if (outcome[j] == kUnpainted) {
         unpainted[j] = true;
      } else if (outcome[j] == kFailed) {
         failed = true;
      }
      // kPending: no worker got to all of it (they could not all be made);
      // the serial road paints it.
   }
   if (!failed)
      RenderSerially(jobs, showPad, done, unpainted, {});
   return true;
}

#endif

} // namespace

int PictureWorkers(size_t jobs)
{
   const int asked = RequestedWorkers();
   if (jobs == 0 || asked == 1)
      return 1;
#ifdef DRAWLIST_HAVE_FORK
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
                                 const std::function<void()> &meanwhile, std::vector<bool> *unpaintedOut,
                                 const TPublishProgress &progress)
{
   std::vector<bool> done(jobs.size(), false), unpaintedHere;
   std::vector<bool> &unpainted = unpaintedOut ? *unpaintedOut : unpaintedHere;
   unpainted.assign(jobs.size(), false);
   const int workers = PictureWorkers(jobs.size());
#ifdef DRAWLIST_HAVE_FORK
   if (workers > 1 && RenderInWorkers(jobs, showPad, workers, meanwhile, done, unpainted, progress))
      return done;
#endif
   if (meanwhile)
      meanwhile();
   RenderSerially(jobs, showPad, done, unpainted, progress);
   return done;
}

} // namespace DrawListLib
