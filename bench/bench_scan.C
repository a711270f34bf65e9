// Time per key of the multi-file scan of DrawFList and DrawF2List at 1, 10 and
// 100 open files of 500 histogram names each (and 200 as a check), measured in
// one run. The scan should cost the same per key however many files are open:
// per-key(100)/per-key(1) stays near 1.
//
//   scripts/root -l -b -q -e '.L macros/DrawList.C+' bench/bench_scan.C
// It also draws the scan's time against the number of keys into bench_scan.png.
#include "../plotting/inc/MultiFileScan.h"

#include "TAxis.h"
#include "TCanvas.h"
#include "TFile.h"
#include "TGraph.h"
#include "TH1F.h"
#include "TROOT.h"
#include "TStopwatch.h"
#include "TSystem.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int kNames = 500;
const int kMaxFiles = 200;

TString FilePath(const TString &dir, int f)
{
   return TString::Format("%s/scan%03d.root", dir.Data(), f);
}

void WriteFiles(const TString &dir)
{
   TH1::AddDirectory(kFALSE);
   for (int f = 0; f < kMaxFiles; ++f) {
      TFile file(FilePath(dir, f), "RECREATE");
      for (int n = 0; n < kNames; ++n) {
         TH1F h(TString::Format("bench_h%03d", n), "", 20, 0, 1);
         h.Fill(0.5, f + 1);
         h.Write();
      }
      file.Close();
   }
   TH1::AddDirectory(kTRUE);
}

/// Closes every file. Each histogram deleted with its file would otherwise
/// walk the lists of every open file (ROOT's clean-up), which makes closing
/// 100 x 500 histograms quadratic; nothing else refers to them here.
void CloseFiles()
{
   while (TObject *obj = gROOT->GetListOfFiles()->First()) {
      TIter next(static_cast<TFile *>(obj)->GetList());
      while (TObject *h = next())
         h->ResetBit(kMustCleanup);
      gROOT->GetListOfFiles()->Remove(obj);
      static_cast<TFile *>(obj)->Close();
      delete obj;
   }
   gROOT->cd();
}

/// Seconds per key of one scan over `nfiles` freshly opened files.
double ScanOnce(const TString &dir, int nfiles)
{
   for (int f = 0; f < nfiles; ++f)
      TFile::Open(FilePath(dir, f));
   DrawListLib::TMultiFileScan scan("bench", "^bench_h", "", DrawListLib::ESelectionVariant::kDrawFList);
   gSystem->RedirectOutput("/dev/null", "w");
   TStopwatch watch;
   watch.Start();
   Int_t NF = scan.Run();
   watch.Stop();
   gSystem->RedirectOutput(nullptr);
   if (NF != kNames || scan.NFiles() != nfiles)
      printf("unexpected scan: NF %d, NFiles %d\n", NF, scan.NFiles());
   CloseFiles();
   return watch.RealTime() / (double(nfiles) * kNames);
}

const int kSizes[] = {1, 10, 100, 200};
const int kRepeats[] = {8, 3, 1, 1}; // per round, so that each size scans some 5000+ keys


} // namespace

void bench_scan()
{
   TString dir = gSystem->TempDirectory();
   dir += "/bench_scan_XXXXXX";
   char buf[4096];
   strlcpy(buf, dir.Data(), sizeof buf);
   if (!mkdtemp(buf)) {
      printf("bench_scan: no temporary folder\n");
      return;
   }
   dir = buf;
   WriteFiles(dir);
   ScanOnce(dir, 10); // warm the file cache and ROOT's class tables
   // Rounds over all sizes, the best of each size kept: a disturbance of the
   // machine hits one round of one size, not a whole size.
   double best[4] = {1e30, 1e30, 1e30, 1e30};
   for (int round = 0; round < 3; ++round)
      for (int s = 0; s < 4; ++s)
         for (int r = 0; r < kRepeats[s]; ++r)
            best[s] = std::min(best[s], ScanOnce(dir, kSizes[s]));
   printf("scan, %d names per file\n", kNames);
   for (int s = 0; s < 4; ++s)
      printf("  %3d file%s %8.3f us per key\n", kSizes[s], kSizes[s] == 1 ? " " : "s", best[s] * 1e6);
   printf("ratio per-key(100)/per-key(1) = %.3f\n", best[2] / best[0]);
   printf("ratio per-key(200)/per-key(1) = %.3f\n", best[3] / best[0]);
   const double ratio = best[2] / best[0];
   printf("RESULT|multi-file scan: per-key time at 100 files / at 1 file|%.2fx|<= 1.3x|%d\n", ratio,
          ratio <= 1.3 ? 1 : 0);

   // The scan's time against its number of keys: a straight line through 0 is linear.
   TCanvas plot("bench_scan_plot", "multi-file scan", 800, 550);
   TGraph g;
   for (int s = 0; s < 4; ++s)
      g.AddPoint(kSizes[s] * kNames, best[s] * kSizes[s] * kNames);
   g.SetTitle(TString::Format("multi-file scan, %d names per file;keys scanned;scan time (s)", kNames));
   g.SetMarkerStyle(20);
   g.GetXaxis()->SetLimits(0, kMaxFiles * kNames * 1.05);
   g.SetMinimum(0);
   g.Draw("APL");
   plot.SaveAs("bench_scan.png");
   gSystem->Exec(TString::Format("rm -rf '%s'", dir.Data()));
}
