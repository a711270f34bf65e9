// Files served by XRootD on the loopback (Debian's xrootd, started here as the
// tests start it), measured side by side in one run:
//  - read requests per file (TFile::GetReadCalls) of DrawFList over three
//    remote runs of 160 histograms, against today's key pass, one per key;
//  - the multi-file scan of three remote example runs against the same scan
//    of the same files on local disk;
//  - the scan of the local files against today's key pass, written out here
//    as it stood before the prefetch: local files must not get slower.
//
//   scripts/root -l -b -q -e '.L macros/DrawList.C+' bench/bench_remote.C
#include "../macros/DrawList.h"
#include "../examples/MakeExampleData.C"
#include "../plotting/inc/MultiFileScan.h"
#include "../tests/harness/XrootdServer.h"

#include "TFile.h"
#include "TH1F.h"
#include "TKey.h"
#include "TPRegexp.h"
#include "TROOT.h"
#include "TStopwatch.h"
#include "TSystem.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

const int kHists = 160;

void CloseFiles()
{
   gROOT->GetListOfCanvases()->Delete();
   while (TObject *obj = gROOT->GetListOfFiles()->First()) {
      gROOT->GetListOfFiles()->Remove(obj);
      static_cast<TFile *>(obj)->Close();
      delete obj;
   }
   gROOT->cd();
}

std::vector<TFile *> Open(const std::vector<std::string> &names)
{
   std::vector<TFile *> files;
   for (const std::string &n : names)
      files.push_back(TFile::Open(n.c_str()));
   return files;
}

/// Today's key pass of DrawFList's scan, as it read before the prefetch: every
/// matching key read on its own. The floor the library's scan is held to.
Int_t TodaysScan(const char *pattern)
{
   TPRegexp reg(pattern);
   TObjArray array(16, 0);
   std::unordered_set<std::string> names;
   TIter files(gROOT->GetListOfFiles());
   while (TFile *f = static_cast<TFile *>(files())) {
      f->cd();
      TIter mem(f->GetList());
      while (TObject *obj = mem())
         if (TString(obj->GetName()).Contains(reg) && obj->InheritsFrom(TH1::Class()) &&
             static_cast<TH1 *>(obj)->GetEntries() > 0 && names.insert(obj->GetName()).second)
            array.Add(obj);
      TIter next(f->GetListOfKeys());
      while (TKey *key = static_cast<TKey *>(next())) {
         if (!TString(key->GetName()).Contains(reg))
            continue;
         TObject *obj = key->ReadObj();
         if (obj && obj->InheritsFrom(TH1::Class()) && static_cast<TH1 *>(obj)->GetEntries() > 0 &&
             names.insert(obj->GetName()).second)
            array.Add(obj);
      }
   }
   return array.GetEntriesFast();
}

Int_t LibraryScan(const char *pattern)
{
   DrawListLib::TMultiFileScan scan("bench", pattern, "", DrawListLib::ESelectionVariant::kDrawFList);
   return scan.Run();
}

/// Seconds of one scan over freshly opened files (the opening not counted).
double TimeScan(const std::vector<std::string> &names, const std::function<Int_t()> &scan, Int_t expected)
{
   Open(names);
   gSystem->RedirectOutput("/dev/null", "w");
   TStopwatch watch;
   watch.Start();
   const Int_t NF = scan();
   watch.Stop();
   gSystem->RedirectOutput(nullptr);
   if (NF != expected)
      printf("unexpected scan: NF %d, not %d\n", NF, expected);
   CloseFiles();
   return watch.RealTime();
}

/// The most read requests any of the files made during `draw`.
int MostRequests(const std::vector<std::string> &names, const std::function<void()> &draw)
{
   std::vector<TFile *> files = Open(names);
   std::vector<int> before;
   for (TFile *f : files)
      before.push_back(f->GetReadCalls());
   gSystem->RedirectOutput("/dev/null", "w");
   draw();
   gSystem->RedirectOutput(nullptr);
   int most = 0;
   for (size_t i = 0; i < files.size(); ++i)
      most = std::max(most, files[i]->GetReadCalls() - before[i]);
   CloseFiles();
   return most;
}

void Result(const char *what, const char *measured, const char *target, bool met)
{
   printf("RESULT|%s|%s|%s|%d\n", what, measured, target, met ? 1 : 0);
}

} // namespace

void bench_remote()
{
   dltest::XrootdServer server;
   if (!server.IsUp()) {
      printf("bench_remote: the XRootD server did not start\n%s\n", server.Log().c_str());
      Result("remote files (no XRootD server)", "-", "-", false);
      return;
   }
   // Three example runs, and three runs of 160 small histograms, both on the
   // server and on local disk.
   std::vector<std::string> localRuns, remoteRuns, localSmall, remoteSmall;
   gSystem->RedirectOutput("make.log", "a");
   for (int r = 1; r <= 3; ++r) {
      const std::string run = Form("run%d/tpc.root", r), small = Form("small%d/h.root", r);
      gSystem->mkdir(Form("run%d", r));
      MakeExampleData(run.c_str(), r);
      gSystem->mkdir(Form("small%d", r));
      TH1::AddDirectory(kFALSE);
      {
         TFile f(small.c_str(), "RECREATE");
         for (int i = 0; i < kHists; ++i) {
            TH1F h(Form("bench_h%03d", i), "", 50, 0, 1);
            h.FillRandom("gaus", 200 + r);
            h.Write();
         }
      }
      TH1::AddDirectory(kTRUE);
      for (const std::string &f : {run, small})
         gSystem->CopyFile(f.c_str(), server.Path(f).c_str(), kTRUE);
      localRuns.push_back(run);
      remoteRuns.push_back(server.Url(run));
      localSmall.push_back(small);
      remoteSmall.push_back(server.Url(small));
   }
   gSystem->RedirectOutput(nullptr);
   TFile probe(localRuns[0].c_str());
   const Int_t nKeys = probe.GetListOfKeys()->GetSize();
   probe.Close();

   // Requests per file.
   const int library = MostRequests(remoteSmall, [] { DrawFList("^bench_h", "", 0, 0); });
   const int today = MostRequests(remoteSmall, [] { TodaysScan("^bench_h"); });
   printf("read requests per remote file, DrawFList over 3 runs of %d histograms: %d (today's key pass: %d)\n",
          kHists, library, today);

   // Scan times: rounds over the four kinds, the best of each kept, so that a
   // disturbance of the machine hits one round of one kind; the order turns
   // from round to round, so that no kind always follows the same one.
   const std::function<Int_t()> lib = [] { return LibraryScan("."); };
   const std::function<Int_t()> old = [] { return TodaysScan("."); };
   const std::vector<std::string> *runsOf[4] = {&localRuns, &localRuns, &remoteRuns, &remoteRuns};
   const std::function<Int_t()> *scanOf[4] = {&lib, &old, &lib, &old};
   double best[4] = {1e30, 1e30, 1e30, 1e30};
   for (int round = 0; round < 12; ++round)
      for (int k = 0; k < 4; ++k) {
         const int kind = (k + round) % 4;
         best[kind] = std::min(best[kind], TimeScan(*runsOf[kind], *scanOf[kind], nKeys));
      }
   printf("scan of 3 example runs, %d keys each:\n", nKeys);
   printf("  local,  library       %8.2f ms\n", best[0] * 1e3);
   printf("  local,  today's pass  %8.2f ms\n", best[1] * 1e3);
   printf("  remote, library       %8.2f ms\n", best[2] * 1e3);
   printf("  remote, today's pass  %8.2f ms (%.1fx the library's)\n", best[3] * 1e3, best[3] / best[2]);

   Result(Form("DrawFList over 3 remote runs of %d histograms: read requests per file (today %d)", kHists, today),
          Form("%d", library), "<= 2", library <= 2);
   const double remoteRatio = best[2] / best[0];
   Result("multi-file scan of 3 remote example runs / of the same files on local disk (loopback)",
          Form("%.2fx", remoteRatio), "<= 1.3x", remoteRatio <= 1.3);
   const double localRatio = best[0] / best[1];
   Result("multi-file scan of 3 local example runs / today's key pass", Form("%.2fx", localRatio), "<= 1.05x",
          localRatio <= 1.05);
   server.Stop();
}
