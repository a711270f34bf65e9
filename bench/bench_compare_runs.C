// drawlist-compare against histcmp (PyPI), both writing their reports with
// pictures at the same number of jobs: over the two example runs, and over
// runs of 2,000 and 20,000 small 1-D histograms in three folders (the
// command cuts them into pages of at most 100 pads); the command's time per
// histogram at 10,000 against 1,000 histograms, which must stay flat; how
// soon its first line comes; and the largest page of the 10,000-histogram
// report, which bench_compare_pages.mjs loads in a browser.
// Run by scripts/bench.sh in bench-out/bench_compare_runs/ with the example
// runs in ../data/ and histcmp in ../histcmp-venv (made by bench.sh).
#include "TFile.h"
#include "TH1D.h"
#include "TRandom3.h"
#include "TStopwatch.h"
#include "TSystem.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <sys/wait.h>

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

/// Two runs of `n` 1-D histograms in `folders` folders, the second a little shifted.
void WriteRuns(int n, int folders)
{
   for (int run = 0; run < 2; ++run) {
      TFile f(Form("runs%d_%d.root", n, run), "RECREATE");
      TRandom3 rnd(run + 1);
      for (int i = 0; i < n; ++i) {
         const char *folder = Form("f%02d", i % folders);
         TDirectory *d = f.GetDirectory(folder) ? f.GetDirectory(folder) : f.mkdir(folder);
         d->cd();
         TH1D h(Form("h%05d", i), Form("histogram %d;x;entries", i), 100, -5, 5);
         for (int k = 0; k < 2000; ++k)
            h.Fill(rnd.Gaus(run * 0.01 * (i % 7), 1));
         h.Write();
      }
      f.Close();
   }
}

/// One run of a shell command, its output read as it comes: the wall time,
/// and when its first line came (negative when it fails).
struct TTimed {
   double total = -1, firstLine = -1;
};

TTimed TimeWithFirstLine(const std::string &cmd)
{
   TTimed t;
   const auto start = std::chrono::steady_clock::now();
   FILE *p = popen((cmd + " 2>&1").c_str(), "r");
   char buf[4096];
   std::string tail;
   while (p && fgets(buf, sizeof buf, p)) {
      if (t.firstLine < 0)
         t.firstLine = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      tail = buf;
   }
   const int st = p ? pclose(p) : -1;
   const int code = WEXITSTATUS(st);
   if (st != 0 && code != 1) {
      std::cout << "failed (" << st << "): " << cmd << "\n" << tail << std::endl;
      return t;
   }
   t.total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
   return t;
}

/// The largest file named *.html in `folder`, and its size in bytes.
std::string LargestPage(const std::string &folder, Long64_t &bytes)
{
   std::string best;
   bytes = 0;
   void *dir = gSystem->OpenDirectory(folder.c_str());
   while (const char *e = dir ? gSystem->GetDirEntry(dir) : nullptr) {
      const std::string name = e;
      FileStat_t st;
      if (name.size() > 5 && name.compare(name.size() - 5, 5, ".html") == 0 && name != "compare.html" &&
          name != "index.html" && gSystem->GetPathInfo((folder + "/" + name).c_str(), st) == 0 && st.fSize > bytes) {
         bytes = st.fSize;
         best = name;
      }
   }
   if (dir)
      gSystem->FreeDirectory(dir);
   return best;
}

void Ratio(const char *what, double ours, double theirs, const std::string &jobs)
{
   if (ours > 0 && theirs > 0)
      std::cout << Form("RESULT|drawlist-compare %s with its pages / histcmp -j %s with its report (%.1f s / %.1f s)|"
                        "%.2fx|<= 0.5x|%d",
                        what, jobs.c_str(), ours, theirs, ours / theirs, ours / theirs <= 0.5)
                << std::endl;
   else
      std::cout << "RESULT|drawlist-compare " << what << " / histcmp -j " << jobs << " ("
                << (ours > 0 ? "histcmp" : "the command") << " could not run here, see log.txt)|-|<= 0.5x|0"
                << std::endl;
}

} // namespace

void bench_compare_runs()
{
   const std::string cmd = Top() + "/scripts/drawlist-compare";
   const std::string histcmp = "../histcmp-venv/bin/histcmp";
   const bool haveHistcmp = !gSystem->AccessPathName(histcmp.c_str());
   const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
   const std::string jobs = std::to_string(cores);
   // Once first, so that a rebuild of the libraries is not timed.
   Time(cmd + " ../data/tpc.root ../data/tpc2.root --no-pages", 1);

   const double ours = Time(cmd + " ../data/tpc.root ../data/tpc2.root --out ours -j " + jobs);
   const double theirs =
      haveHistcmp ? Time(histcmp + " -j " + jobs + " ../data/tpc2.root ../data/tpc.root -o theirs/report.html") : -1;
   std::cout << "drawlist-compare " << ours << " s, histcmp -j " << jobs << " " << theirs << " s" << std::endl;
   Ratio("over two example runs", ours, theirs, jobs);

   // Runs of n small histograms in three folders: ours at every size, histcmp at two.
   const int sizes[4] = {1000, 2000, 10000, 20000};
   TTimed timed[4];
   for (int k = 0; k < 4; ++k) {
      const int n = sizes[k];
      WriteRuns(n, 3);
      timed[k] = TimeWithFirstLine(cmd + Form(" runs%d_0.root runs%d_1.root --out big%d -j ", n, n, n) + jobs);
      std::cout << n << " histograms: " << timed[k].total << " s, first line after " << timed[k].firstLine << " s"
                << std::endl;
      if (n == 2000 || n == 20000) {
         const double t = haveHistcmp ? TimeWithFirstLine(histcmp + " -j " + jobs + Form(" runs%d_1.root runs%d_0.root "
                                                                                          "-o theirs%d/report.html",
                                                                                          n, n, n))
                                           .total
                                      : -1;
         std::cout << "histcmp, " << n << " histograms: " << t << " s" << std::endl;
         Ratio(Form("over %d histograms", n), timed[k].total, t, jobs);
      }
   }
   const double per1k = timed[0].total / sizes[0], per10k = timed[2].total / sizes[2];
   if (timed[0].total > 0 && timed[2].total > 0)
      std::cout << Form("RESULT|drawlist-compare with pages, time per histogram at 10000 / at 1000 histograms "
                        "(%.2f ms / %.2f ms)|%.2fx|<= 1.5x|%d",
                        1e3 * per10k, 1e3 * per1k, per10k / per1k, per10k / per1k <= 1.5)
                << std::endl;
   else
      std::cout << "RESULT|drawlist-compare, time per histogram at 10000 / at 1000 (did not run)|-|<= 1.5x|0"
                << std::endl;
   if (timed[2].total > 0)
      std::cout << Form("RESULT|drawlist-compare over 10000 histograms, its first line after (%.2f s of %.1f s)|"
                        "%.0f%%|<= 30%%|%d",
                        timed[2].firstLine, timed[2].total, 100 * timed[2].firstLine / timed[2].total,
                        timed[2].firstLine <= 0.3 * timed[2].total)
                << std::endl;
   Long64_t bytes = 0;
   const std::string page = LargestPage("big10000", bytes);
   std::cout << "largest page of big10000: " << page << ", " << bytes << " bytes" << std::endl;
}
