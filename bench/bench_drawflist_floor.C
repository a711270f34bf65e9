// DrawFList("*") over the two example runs (176 pads) against bare ROOT
// doing the same: the same stacks and legends, each statistics box made by
// ROOT's own THistPainter::PaintStat (PaintStat2 for maps) without painting
// the map, one update of the canvas, then ROOT's SaveAs of the canvas and of
// each pad enlarged, in as many forked workers as the library uses. Each side
// runs in a fresh forked copy of this session held to 15, 8 and 2 cores (as
// taskset holds a process), twice, alternating; the better run of each
// counts. The boxes of both sides (their places and lines below the first,
// which names the file) must be the same.
// Run by scripts/bench.sh in bench-out/bench_drawflist_floor/ with the
// example runs in ../data/tpc.root and ../data/tpc2.root.
// Compiled by ACLiC, against the library of the tree that scripts/bench.sh loads first.
#include "../macros/DrawList.h"
#include "../publishing/inc/ParallelPictures.h"
#include "BareRoot.h"
#include "RootSaveAs.h"

#include "TCanvas.h"
#include "TError.h"
#include "TFile.h"
#include "TH1.h"
#include "THStack.h"
#include "THistPainter.h"
#include "TKey.h"
#include "TLegend.h"
#include "TPaveStats.h"
#include "TROOT.h"
#include "TStopwatch.h"
#include "TStyle.h"
#include "TSystem.h"
#include "TText.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

const char *kRuns[2] = {"../../data/tpc.root", "../../data/tpc2.root"};

/// Each box of each stack of `c`: its place and its lines below the first.
void WriteBoxes(TCanvas *c, const char *path)
{
   std::ofstream out(path);
   for (int i = 1; c->GetPad(i); ++i) {
      TIter next(c->GetPad(i)->GetListOfPrimitives());
      while (TObject *obj = next()) {
         if (!obj->InheritsFrom(THStack::Class()) || !static_cast<THStack *>(obj)->GetHists())
            continue;
         TIter hists(static_cast<THStack *>(obj)->GetHists());
         while (TObject *h = hists()) {
            TPaveStats *st =
               dynamic_cast<TPaveStats *>(static_cast<TH1 *>(h)->GetListOfFunctions()->FindObject("stats"));
            if (!st)
               continue;
            out << i << " " << st->GetX1NDC() << " " << st->GetY1NDC() << " " << st->GetX2NDC() << " "
                << st->GetY2NDC();
            TIter lines(st->GetListOfLines());
            lines();
            while (TObject *t = lines())
               out << " | " << t->GetTitle();
            out << "\n";
         }
      }
   }
}

std::string ReadAll(const std::string &path)
{
   std::ifstream in(path);
   return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<TFile *> OpenRuns()
{
   std::vector<TFile *> files;
   for (const char *r : kRuns)
      files.push_back(TFile::Open(r));
   return files;
}

double Ours()
{
   OpenRuns();
   gSystem->RedirectOutput("/dev/null", "a");
   TStopwatch sw;
   DrawFList("*", "", 0, 0);
   const double t = sw.RealTime();
   gSystem->RedirectOutput(nullptr);
   WriteBoxes(static_cast<TCanvas *>(gROOT->GetListOfCanvases()->Last()), "boxes.txt");
   return t;
}

double Floor()
{
   const std::vector<TFile *> files = OpenRuns();
   TStopwatch sw;
   TCanvas *c = BareRoot::Overlay(files);
   SaveWithRootInWorkers(c, DrawListLib::PictureWorkers(1 + RootSaveAs::DrawnPads(c).size()));
   const double t = sw.RealTime();
   WriteBoxes(c, "boxes.txt");
   return t;
}

} // namespace

void bench_drawflist_floor()
{
   gErrorIgnoreLevel = kWarning;
   cpu_set_t set;
   const int available = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 1;
   std::vector<int> counts;
   for (int k : {15, 8, 2})
      if (std::find(counts.begin(), counts.end(), std::min(k, available)) == counts.end())
         counts.push_back(std::min(k, available));
   for (int cores : counts) {
      double ours = 1e30, floor = 1e30;
      for (int r = 0; r < 2; ++r) {
         const double o = BareRoot::InCopy(cores, Form("ours-%d", cores), Ours);
         const double f = BareRoot::InCopy(cores, Form("floor-%d", cores), Floor);
         ours = o >= 0 ? std::min(ours, o) : ours;
         floor = f >= 0 ? std::min(floor, f) : floor;
      }
      const std::string a = ReadAll(Form("ours-%d/boxes.txt", cores)), b = ReadAll(Form("floor-%d/boxes.txt", cores));
      const bool same = !a.empty() && a == b;
      const int boxes = int(std::count(a.begin(), a.end(), '\n'));
      std::cout << Form("drawflist floor: %d cores: ours %.2f s, floor %.2f s; %d boxes, %s", cores, ours, floor,
                        boxes, same ? "the same on both sides" : "NOT the same")
                << std::endl;
      const double ratio = ours / floor;
      std::cout << Form("RESULT|DrawFList(\"*\") over two runs (176 pads, publishing included), %d cores / bare ROOT "
                        "(same stacks and legends, boxes by PaintStat, one update, SaveAs in as many workers)|"
                        "%.2fx|<= 1.0x|%d",
                        cores, ratio, ratio <= 1.0 && same ? 1 : 0)
                << std::endl;
   }
}
