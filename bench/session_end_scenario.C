// One session of bench_session_end: it draws (or compares) what `kind`
// names at size `n`, writes the wall-clock time of the end of its last call
// to "last_call.txt" and is then ended by "root -q", ROOT's end included.
//   pads N     DrawList over N histograms in memory: one canvas of N pads
//   flist K    DrawFList over two files: K canvases of 200 pads
//   files F    F files of 500 histograms, every one read, and a DrawFList
//              canvas of ten names over all of them
//   command N  CompareRuns over two runs of N / 2 histograms (no pages)
#include "../macros/DrawList.h"

#include "TFile.h"
#include "TH1F.h"
#include "TInterpreter.h"
#include "TROOT.h"
#include "TSystem.h"

#include <chrono>
#include <cstdio>

namespace {

void Written(const char *name, int histograms, double scale)
{
   TFile f(name, "RECREATE");
   for (int i = 0; i < histograms; ++i) {
      TH1F h(Form("h%05d", i), "h;x;n", 20, 0, 1);
      for (int b = 1; b <= 20; ++b)
         h.SetBinContent(b, scale * (10 + (i + b) % 7));
      h.SetEntries(200);
      h.Write();
   }
}

void WriteNames(const char *file, int canvases)
{
   TFile f(file, "RECREATE");
   for (int c = 0; c < canvases; ++c)
      for (int i = 0; i < 200; ++i) {
         TH1F h(Form("c%02d_%03d", c, i), "h;x;n", 20, 0, 1);
         h.SetBinContent(1 + i % 20, 10 + c);
         h.SetEntries(10);
         h.Write();
      }
}

double Now()
{
   return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

} // namespace

void session_end_scenario(const char *kind, int n)
{
   const TString k(kind);
   const double start = Now();
   gSystem->RedirectOutput("calls.log", "w");
   if (k == "pads") {
      gROOT->cd();
      for (int i = 0; i < n; ++i)
         (new TH1F(Form("g%05d", i), "", 10, 0, 1))->Fill(0.5);
      DrawList("^g", "", 0, 0, 0, 0, 0, 0, 9, kFALSE);
   } else if (k == "flist") {
      WriteNames("a.root", n);
      WriteNames("b.root", n);
      TFile::Open("a.root");
      TFile::Open("b.root");
      for (int c = 0; c < n; ++c)
         DrawFList(Form("^c%02d_", c), Form("c%02d", c), 0, 0);
   } else if (k == "files") {
      for (int f = 0; f < n; ++f)
         Written(Form("f%02d.root", f), 500, 1 + f);
      for (int f = 0; f < n; ++f) {
         TFile *in = TFile::Open(Form("f%02d.root", f));
         for (int i = 0; i < 500; ++i)
            in->Get(Form("h%05d", i));
      }
      DrawFList("^h0000[0-9]$", "tennames", 0, 0);
   } else if (k == "command") {
      Written("ref.root", n / 2, 1);
      Written("new.root", n / 2, 1.01);
      const TString top = gSystem->DirName(gSystem->DirName(__FILE__));
      gInterpreter->ProcessLine(".L " + top + "/macros/CompareRuns.C+");
      gInterpreter->ProcessLine("CompareRuns(\"ref.root\", \"new.root\", \"--no-pages --out report\");");
   }
   gSystem->RedirectOutput(nullptr);
   if (FILE *out = std::fopen("last_call.txt", "w")) {
      std::fprintf(out, "%.3f %.3f\n", Now(), start);
      std::fclose(out);
   }
}
