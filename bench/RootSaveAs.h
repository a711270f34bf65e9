// The floor the publishing benchmarks measure against: ROOT's own pictures of
// a canvas and of each of its pads at the publisher's size, each pad enlarged
// to the whole picture as the library shows it (the pad, and its mothers,
// made to fill the canvas while ROOT's SaveAs paints it), serially or in
// forked worker processes.
#ifndef DRAWLIST_BENCH_ROOTSAVEAS_H
#define DRAWLIST_BENCH_ROOTSAVEAS_H

#include "TCanvas.h"
#include "TError.h"
#include "TROOT.h"
#include "TString.h"
#include "TVirtualPad.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <vector>

namespace RootSaveAs {

/// The pads of `c` that show something, in ROOT's pad order.
inline std::vector<TVirtualPad *> DrawnPads(TCanvas *c)
{
   std::vector<TVirtualPad *> pads;
   for (int i = 1; c->GetPad(i); ++i)
      if (!c->GetPad(i)->GetListOfPrimitives()->IsEmpty())
         pads.push_back(c->GetPad(i));
   return pads;
}

/// Picture `job` of `c` at 900 x 600: 0 the canvas, k the pad pads[k-1]
/// alone, enlarged.
inline void SaveOne(TCanvas *c, const std::vector<TVirtualPad *> &pads, size_t job)
{
   if (c->GetWw() != 900 || c->GetWh() != 600)
      c->SetCanvasSize(900, 600);
   if (job == 0) {
      c->SaveAs("root_canvas.png");
      return;
   }
   TVirtualPad *pad = pads[job - 1];
   Double_t xlow, ylow, xup, yup;
   pad->GetPadPar(xlow, ylow, xup, yup);
   pad->SetPad(0., 0., 1., 1.);
   pad->SaveAs(Form("root_pad%d.png", pad->GetNumber()));
   pad->SetPad(xlow, ylow, xup, yup);
}

} // namespace RootSaveAs

/// ROOT alone, serially: the canvas, then each pad enlarged.
inline void SaveWithRoot(TCanvas *c)
{
   const Int_t level = gErrorIgnoreLevel;
   gErrorIgnoreLevel = kWarning; // SaveAs tells each file
   UInt_t w = c->GetWw(), h = c->GetWh();
   const std::vector<TVirtualPad *> pads = RootSaveAs::DrawnPads(c);
   for (size_t job = 0; job <= pads.size(); ++job)
      RootSaveAs::SaveOne(c, pads, job);
   c->SetCanvasSize(w, h);
   gErrorIgnoreLevel = level;
}

/// The same pictures by `workers` forked copies of the session, each taking
/// the next picture from a shared counter, as the library's workers do.
inline void SaveWithRootInWorkers(TCanvas *c, int workers)
{
   if (workers <= 1) {
      SaveWithRoot(c);
      return;
   }
   const std::vector<TVirtualPad *> pads = RootSaveAs::DrawnPads(c);
   void *mem = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
   if (mem == MAP_FAILED)
      return;
   std::atomic<int> *next = new (mem) std::atomic<int>(0);
   std::vector<pid_t> pids;
   for (int w = 0; w < workers; ++w) {
      const pid_t pid = fork();
      if (pid == 0) {
         gErrorIgnoreLevel = kWarning;
         gROOT->SetBatch(kTRUE);
         for (int job; (job = next->fetch_add(1)) <= int(pads.size());)
            RootSaveAs::SaveOne(c, pads, size_t(job));
         _exit(0);
      }
      if (pid > 0)
         pids.push_back(pid);
   }
   for (pid_t pid : pids)
      waitpid(pid, nullptr, 0);
   munmap(mem, sizeof(std::atomic<int>));
}

#endif
