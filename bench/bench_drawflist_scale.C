// DrawFList("*") and DrawList("*") as files and pads grow, each call with its
// publication in a fresh forked copy of this session:
// - per overlaid histogram, DrawFList("*") over 20 files of 500 histograms
//   against 2 files of 500, and over 50 files (it must finish);
// - per pad, DrawFList("*") over two files and DrawList("*") over one at
//   10,000 histograms against 1,000;
// - how long the session takes to end after a 3,000-histogram call, beside
//   bare ROOT's end after the same canvas (its drawing without the
//   procedures, no publication), both ending at the same time: ROOT's end
//   deletes every histogram its files hold and walks its clean-ups for each,
//   which grows with the square of the pads (minutes at 10,000).
// The histograms are 1-D, 20 bins, written here in a few seconds.
// Run by scripts/bench.sh in bench-out/bench_drawflist_scale/.
// Compiled by ACLiC, against the library of the tree that scripts/bench.sh loads first.
#include "../macros/DrawList.h"
#include "BareRoot.h"

#include "TError.h"
#include "TFile.h"
#include "TH1F.h"
#include "TROOT.h"
#include "TStopwatch.h"
#include "TSystem.h"

#include <cmath>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>
#include <iostream>
#include <string>
#include <vector>

namespace {

/// `files` files "<set>/fK/h.root" of `names` histograms h00000, h00001, ...
std::vector<std::string> WriteSet(const char *set, int files, int names)
{
   std::vector<std::string> paths;
   for (int k = 0; k < files; ++k) {
      const TString dir = TString::Format("data/%s/f%d", set, k);
      gSystem->mkdir(dir, kTRUE);
      paths.push_back((dir + "/h.root").Data());
      if (!gSystem->AccessPathName(paths.back().c_str()))
         continue;
      TFile f(paths.back().c_str(), "RECREATE");
      for (int i = 0; i < names; ++i) {
         TH1F h(Form("h%05d", i), Form("histogram %d;x;n", i), 20, 0, 1);
         for (int b = 1; b <= 20; ++b)
            h.SetBinContent(b, 100 + 50 * std::sin(0.3 * b + i + 0.2 * k));
         h.SetEntries(2000);
         h.Write();
      }
   }
   return paths;
}

std::vector<TFile *> Open(const std::vector<std::string> &paths)
{
   std::vector<TFile *> files;
   for (const std::string &p : paths)
      files.push_back(TFile::Open(("../" + p).c_str()));
   return files;
}

/// The time of one call of a procedure over `paths`, in a copy of its own
/// (and how long that copy took to end, with `exitTime`).
double Ours(const char *procedure, const std::vector<std::string> &paths, const TString &dir,
            double *exitTime = nullptr)
{
   const TString what = procedure;
   const double t = BareRoot::InCopy(
      0, dir,
      [&] {
         Open(paths);
         gSystem->RedirectOutput("/dev/null", "a");
         TStopwatch sw;
         if (what == "DrawFList")
            DrawFList("*", "", 0, 0);
         else
            DrawList("*", "", 0, 0, 0, 0, 0, 0, 9, kTRUE);
         const double s = sw.RealTime();
         gSystem->RedirectOutput(nullptr);
         return s;
      },
      exitTime);
   gSystem->Exec(TString::Format("rm -rf %s", dir.Data()));
   return t;
}

void Result(const TString &what, const TString &measured, const TString &target, bool met)
{
   std::cout << "RESULT|" << what << "|" << measured << "|" << target << "|" << (met ? 1 : 0) << std::endl;
}

/// The session's end after `procedure` over `paths` and bare ROOT's after
/// the same canvas, both copies started together and ending side by side.
void ExitResult(const char *procedure, const std::vector<std::string> &paths)
{
   const TString what = procedure;
   double ours = -1, bare = -1;
   const pid_t pid = fork();
   if (pid == 0) {
      // The bare copy, measured by a copy of its own.
      double leaving = -1;
      BareRoot::InCopy(
         0, TString::Format("bare-exit-%s", procedure),
         [&] {
            const std::vector<TFile *> files = Open(paths);
            if (what == "DrawFList")
               BareRoot::Overlay(files);
            else
               BareRoot::Plain(files.front());
            return 0.;
         },
         &leaving);
      std::ofstream(Form("bare-exit-%s.txt", procedure)) << leaving << "\n";
      _exit(0);
   }
   Ours(procedure, paths, Form("exit-%s", procedure), &ours);
   if (pid > 0)
      waitpid(pid, nullptr, 0);
   std::ifstream(Form("bare-exit-%s.txt", procedure)) >> bare;
   gSystem->Exec(TString::Format("rm -rf bare-exit-%s", procedure));
   std::cout << Form("drawflist scale: %s at 3,000 histograms: the session ends in %.1f s, bare ROOT's after the "
                     "same canvas in %.1f s",
                     procedure, ours, bare)
             << std::endl;
   Result(TString::Format("%s(\"*\") at 3,000 histograms: the session's end / bare ROOT's after the same canvas "
                          "(%.1f s / %.1f s)",
                          procedure, ours, bare),
          TString::Format("%.2fx", bare > 0 ? ours / bare : 0.), "<= 10 s, or <= 2x bare ROOT's",
          ours >= 0 && (ours <= 10 || (bare > 0 && ours <= 2 * bare)));
}

} // namespace

void bench_drawflist_scale()
{
   gErrorIgnoreLevel = kWarning;
   TStopwatch writing;
   const std::vector<std::string> files50 = WriteSet("files", 50, 500);
   const std::vector<std::string> files2(files50.begin(), files50.begin() + 2),
      files20(files50.begin(), files50.begin() + 20);
   const std::vector<std::string> pads1k = WriteSet("pads1k", 2, 1000), pads3k = WriteSet("pads3k", 2, 3000),
                                  pads10k = WriteSet("pads10k", 2, 10000);
   std::cout << Form("drawflist scale: data written in %.1f s", writing.RealTime()) << std::endl;

   // Per overlaid histogram: 2, 20 and 50 files of 500.
   const double t2 = Ours("DrawFList", files2, "files2"), t20 = Ours("DrawFList", files20, "files20"),
                t50 = Ours("DrawFList", files50, "files50");
   const double per2 = t2 / 1000, per20 = t20 / 10000, per50 = t50 / 25000;
   std::cout << Form("drawflist scale: DrawFList(\"*\") over 500 names: 2 files %.1f s, 20 files %.1f s, 50 files "
                     "%.1f s (%.2f, %.2f, %.2f ms per overlaid histogram)",
                     t2, t20, t50, 1e3 * per2, 1e3 * per20, 1e3 * per50)
             << std::endl;
   Result("DrawFList(\"*\") per overlaid histogram, 20 files of 500 / 2 files of 500", Form("%.2fx", per20 / per2),
          "<= 1.5x", t2 > 0 && t20 > 0 && per20 <= 1.5 * per2);
   Result(Form("DrawFList(\"*\") over 50 files of 500 finishes (%.0f s; per overlaid histogram / 2 files: %.2fx)", t50,
               per50 / per2),
          t50 > 0 ? "finished" : "did not finish", "finishes", t50 > 0);

   // Per pad: 1,000 and 10,000 histograms.
   for (const char *procedure : {"DrawFList", "DrawList"}) {
      const bool overlay = TString(procedure) == "DrawFList";
      const std::vector<std::string> small = overlay ? pads1k : std::vector<std::string>{pads1k.front()},
                                     large = overlay ? pads10k : std::vector<std::string>{pads10k.front()};
      const double t1k = Ours(procedure, small, Form("%s-1k", procedure));
      const double t10k = Ours(procedure, large, Form("%s-10k", procedure));
      std::cout << Form("drawflist scale: %s(\"*\") at 1,000 histograms %.1f s, at 10,000 %.1f s (%.1f, %.1f ms a "
                        "pad)",
                        procedure, t1k, t10k, t1k, t10k / 10)
                << std::endl;
      Result(Form("%s(\"*\") per pad, 10,000 histograms / 1,000%s", procedure, overlay ? " (two files)" : ""),
             Form("%.2fx", (t10k / 10000) / (t1k / 1000)), "<= 2x", t1k > 0 && t10k > 0 && t10k / 10 <= 2 * t1k);
      ExitResult(procedure, overlay ? pads3k : std::vector<std::string>{pads3k.front()});
   }
}
