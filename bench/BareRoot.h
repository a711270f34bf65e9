// Bare ROOT doing what the procedures draw, for the benchmarks' floors, and
// the forked copies of the session each side runs in.
#ifndef DRAWLIST_BENCH_BAREROOT_H
#define DRAWLIST_BENCH_BAREROOT_H

#include "TApplication.h"
#include "TCanvas.h"
#include "TClass.h"
#include "TFile.h"
#include "TH1.h"
#include "THStack.h"
#include "THistPainter.h"
#include "TKey.h"
#include "TLegend.h"
#include "TPaveStats.h"
#include "TStopwatch.h"
#include "TStyle.h"
#include "TSystem.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <vector>

namespace BareRoot {

/// The names of the histograms with entries of `files`, in the order the
/// procedures find them (the first file's keys, then the new names of the next).
inline std::vector<TString> Names(const std::vector<TFile *> &files)
{
   std::vector<TString> names;
   std::set<TString> seen;
   for (TFile *f : files) {
      TIter next(f->GetListOfKeys());
      while (TKey *key = static_cast<TKey *>(next())) {
         TClass *cl = TClass::GetClass(key->GetClassName());
         TH1 *h = cl && cl->InheritsFrom(TH1::Class()) ? f->Get<TH1>(key->GetName()) : nullptr;
         if (h && h->GetEntries() > 0 && seen.insert(key->GetName()).second)
            names.push_back(key->GetName());
      }
   }
   return names;
}

/// A canvas divided as the procedures divide it for `n` histograms.
inline TCanvas *Grid(int n)
{
   const int ny = std::max(1, int(std::sqrt(double(n)))), nx = (n + ny - 1) / ny;
   TCanvas *c = new TCanvas("bare", "bare", 1);
   const double mx = nx > 50 ? 0.25 / nx : 0.01, my = ny > 50 ? 0.25 / ny : 0.01;
   c->Divide(nx, ny, float(mx), float(my), 0);
   return c;
}

/// DrawFList's drawing: per name the files' histograms styled and scaled,
/// each box by ROOT's painter without painting the map and placed, a stack
/// and a legend; one update.
inline TCanvas *Overlay(const std::vector<TFile *> &files)
{
   const std::vector<TString> names = Names(files);
   TCanvas *c = Grid(int(names.size()));
   const double ymax = 0.98, ymin = 0.1 + 0.05 * files.size(),
                dy = std::min(0.25, (ymax - ymin) / (files.size() + 1));
   for (size_t i = 0; i < names.size(); ++i) {
      c->cd(int(i) + 1);
      gPad->SetLogz(1);
      TLegend *leg = new TLegend(0.66, 0.1, 0.98, ymin, "", "brNDC");
      THStack *stack = nullptr;
      double yref = -1;
      for (size_t l = 0; l < files.size(); ++l) {
         TH1 *h = files[l]->Get<TH1>(names[i]);
         if (!h)
            continue;
         h->SetMarkerStyle(20);
         h->SetMarkerColor(Color_t(l + 1));
         h->SetLineColor(Color_t(l + 1));
         if (!names[i].Contains("_p")) {
            const double m = h->GetMaximum();
            if (yref < 0)
               yref = m;
            if (m > 0 && yref > 0)
               h->Scale(yref / m);
         }
         if ((names[i].BeginsWith("InnerTime") || names[i].BeginsWith("OuterTime")) && h->GetMaximum() > 2)
            h->SetMaximum(2);
         THistPainter *p = static_cast<THistPainter *>(h->GetPainter());
         if (h->GetDimension() == 2)
            p->PaintStat2(gStyle->GetOptStat(), nullptr);
         else
            p->PaintStat(gStyle->GetOptStat(), nullptr);
         leg->AddEntry(h, gSystem->GetDirName(files[l]->GetName()), "lpf");
         if (TPaveStats *st = dynamic_cast<TPaveStats *>(h->GetListOfFunctions()->FindObject("stats"))) {
            st->SetX1NDC(0.72);
            st->SetX2NDC(0.98);
            st->SetY1NDC(ymax - (l + 1) * dy);
            st->SetY2NDC(ymax - l * dy);
         }
         if (!stack)
            stack = new THStack(h->GetName(), h->GetTitle());
         stack->Add(h, "");
      }
      if (stack)
         stack->Draw("nostack");
      leg->Draw("");
   }
   c->Update();
   return c;
}

/// DrawList's drawing of 1-D histograms without overlays: each in its pad; one update.
inline TCanvas *Plain(TFile *file)
{
   const std::vector<TString> names = Names({file});
   TCanvas *c = Grid(int(names.size()));
   for (size_t i = 0; i < names.size(); ++i) {
      c->cd(int(i) + 1);
      gPad->SetLogz(1);
      file->Get<TH1>(names[i])->Draw();
   }
   c->Update();
   return c;
}

/// Runs `side` in a forked copy of the session held to the first `cores`
/// cores it may use (as taskset holds a process; 0: all), in the folder
/// `dir`; its time in seconds, or -1 when it did not report one. The copy
/// then leaves at once, or, with `exitTime`, as a ROOT session ends at its
/// prompt's ".q" (the application's Terminate signal, then gSystem->Exit),
/// and `*exitTime` gets how long that took.
inline double InCopy(int cores, const TString &dir, const std::function<double()> &side, double *exitTime = nullptr)
{
   int fds[2];
   if (pipe(fds) != 0)
      return -1;
   std::fflush(nullptr);
   const pid_t pid = fork();
   if (pid == 0) {
      ::close(fds[0]);
      if (cores > 0) {
         cpu_set_t all, mine;
         sched_getaffinity(0, sizeof(all), &all);
         CPU_ZERO(&mine);
         for (int cpu = 0, n = 0; cpu < CPU_SETSIZE && n < cores; ++cpu)
            if (CPU_ISSET(cpu, &all)) {
               CPU_SET(cpu, &mine);
               ++n;
            }
         sched_setaffinity(0, sizeof(mine), &mine);
      }
      gSystem->mkdir(dir, kTRUE);
      gSystem->ChangeDirectory(dir);
      const double t = side();
      (void)!::write(fds[1], &t, sizeof(t));
      ::close(fds[1]);
      if (exitTime) {
         if (gApplication)
            gApplication->Emit("Terminate(Int_t)", 0);
         gSystem->Exit(0);
      }
      _exit(0);
   }
   ::close(fds[1]);
   double t = -1;
   if (pid > 0) {
      if (::read(fds[0], &t, sizeof(t)) != sizeof(t))
         t = -1;
      TStopwatch leaving;
      waitpid(pid, nullptr, 0);
      if (exitTime)
         *exitTime = leaving.RealTime();
   }
   ::close(fds[0]);
   return t;
}

} // namespace BareRoot

#endif
