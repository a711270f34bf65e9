// drawlist-compare against histcmp (PyPI), both writing their reports with
// pictures, over the two example runs; and the command's time per histogram
// at 200 and 2,000 histograms, which must stay linear.
// Run by scripts/bench.sh in bench-out/bench_compare_runs/ with the example
// runs in ../data/ and histcmp in ../histcmp-venv (made by bench.sh).
#include "TFile.h"
#include "TH1D.h"
#include "TRandom3.h"
#include "TStopwatch.h"
#include "TSystem.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <thread>

namespace {

std::string Top()
{
   return gSystem->DirName(gSystem->DirName(__FILE__));
}

/// Best wall time of `repeat` runs of a shell command; negative when it fails
/// (a status other than 0 or 1, which both tools give for differences found).
double Time(const std::string &cmd, int repeat = 2)
{
   double best = 1e30;
   for (int r = 0; r < repeat; ++r) {
      TStopwatch sw;
      const int st = gSystem->Exec((cmd + " > last.log 2>&1").c_str());
      const double t = sw.RealTime();
      const int code = st >> 8;
      if (st != 0 && code != 1) {
         std::cout << "failed (" << st << "): " << cmd << std::endl;
         gSystem->Exec("tail -5 last.log");
         return -1;
      }
      best = std::min(best, t);
   }
   return best;
}

/// Two runs of `n` 1-D histograms in 10 folders, the second a little shifted.
void WriteRuns(int n)
{
   for (int run = 0; run < 2; ++run) {
      TFile f(Form("runs%d_%d.root", n, run), "RECREATE");
      TRandom3 rnd(run + 1);
      for (int i = 0; i < n; ++i) {
         const char *folder = Form("f%02d", i % 10);
         TDirectory *d = f.GetDirectory(folder) ? f.GetDirectory(folder) : f.mkdir(folder);
         d->cd();
         TH1D h(Form("h%04d", i), Form("histogram %d;x;entries", i), 100, -5, 5);
         for (int k = 0; k < 2000; ++k)
            h.Fill(rnd.Gaus(run * 0.01 * (i % 7), 1));
         h.Write();
      }
      f.Close();
   }
}

} // namespace

void bench_compare_runs()
{
   const std::string cmd = Top() + "/scripts/drawlist-compare";
   const std::string histcmp = "../histcmp-venv/bin/histcmp";
   const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
   const std::string jobs = std::to_string(cores);
   // Once first, so that a rebuild of the libraries is not timed.
   Time(cmd + " ../data/tpc.root ../data/tpc2.root --no-pages", 1);

   const double ours = Time(cmd + " ../data/tpc.root ../data/tpc2.root --out ours -j " + jobs);
   double theirs = -1;
   if (!gSystem->AccessPathName(histcmp.c_str()))
      theirs = Time(histcmp + " -j " + jobs + " ../data/tpc2.root ../data/tpc.root -o theirs/report.html");
   std::cout << "drawlist-compare " << ours << " s, histcmp -j " << jobs << " " << theirs << " s" << std::endl;
   if (ours > 0 && theirs > 0)
      std::cout << Form("RESULT|drawlist-compare over two example runs with its pages / histcmp -j %s with its "
                        "report (%.1f s / %.1f s)|%.2fx|<= 0.5x|%d",
                        jobs.c_str(), ours, theirs, ours / theirs, ours / theirs <= 0.5)
                << std::endl;
   else
      std::cout << "RESULT|drawlist-compare / histcmp -j " << jobs << " (" << (ours > 0 ? "histcmp" : "the command")
                << " could not run here, see log.txt)|-|<= 0.5x|0" << std::endl;

   double perHist[2] = {-1, -1};
   const int sizes[2] = {200, 2000};
   for (int k = 0; k < 2; ++k) {
      WriteRuns(sizes[k]);
      const double t = Time(cmd + Form(" runs%d_0.root runs%d_1.root --out big%d -j ", sizes[k], sizes[k], sizes[k]) + jobs);
      perHist[k] = t > 0 ? t / sizes[k] : -1;
      std::cout << sizes[k] << " histograms: " << t << " s" << std::endl;
   }
   if (perHist[0] > 0 && perHist[1] > 0)
      std::cout << Form("RESULT|drawlist-compare, time per histogram at 2000 / at 200 histograms (%.1f ms / %.1f ms)|"
                        "%.2fx|linear (<= 1.3x)|%d",
                        1e3 * perHist[1], 1e3 * perHist[0], perHist[1] / perHist[0], perHist[1] / perHist[0] <= 1.3)
                << std::endl;
   else
      std::cout << "RESULT|drawlist-compare, time per histogram at 2000 / at 200 (did not run)|-|<= 1.3x|0" << std::endl;
}
