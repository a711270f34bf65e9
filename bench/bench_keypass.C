// The key pass of the selection over a file that holds a large TTree and an
// RNTuple beside 500 histograms, against the same file without them, with a
// pattern that matches every key. Only keys of a histogram class are read, so
// the tree and the RNTuple should cost next to nothing: ratio near 1.
//
//   scripts/root -l -b -q -e '.L macros/DrawList.C+' bench/bench_keypass.C
#include "../plotting/inc/HistSelection.h"

#include "TFile.h"
#include "TH1F.h"
#include "TROOT.h"
#include "TRandom.h"
#include "TStopwatch.h"
#include "TSystem.h"
#include "TTree.h"

#include <ROOT/RNTupleModel.hxx>
#include <ROOT/RNTupleWriter.hxx>

#include <algorithm>
#include <cstdio>

namespace {

const int kNames = 500;
const Long64_t kTreeEntries = 2000000;

void WriteHistograms(TFile &file)
{
   file.cd();
   for (int n = 0; n < kNames; ++n) {
      TH1F h(TString::Format("keypass_h%03d", n), "", 20, 0, 1);
      h.Fill(0.5, n + 1);
      h.Write();
   }
}

void WriteFiles()
{
   TH1::AddDirectory(kFALSE);
   {
      TFile plain("plain.root", "RECREATE");
      WriteHistograms(plain);
      plain.Close();
   }
   TFile heavy("heavy.root", "RECREATE");
   // The big objects first: in list order they are met before the histograms.
   TTree tree("events", "a large tree");
   double x = 0, y = 0, z = 0;
   int n = 0;
   tree.Branch("x", &x);
   tree.Branch("y", &y);
   tree.Branch("z", &z);
   tree.Branch("n", &n);
   for (Long64_t i = 0; i < kTreeEntries; ++i) {
      x = gRandom->Gaus();
      y = gRandom->Uniform();
      z = x * y;
      n = int(i % 97);
      tree.Fill();
   }
   tree.Write();
   {
      auto model = ROOT::RNTupleModel::Create();
      auto px = model->MakeField<float>("px");
      auto writer = ROOT::RNTupleWriter::Append(std::move(model), "ntuple", heavy);
      for (Long64_t i = 0; i < kTreeEntries; ++i) {
         *px = float(gRandom->Gaus());
         writer->Fill();
      }
   }
   WriteHistograms(heavy);
   heavy.Close();
   TH1::AddDirectory(kTRUE);
}

/// Seconds of one key pass over a freshly opened file.
double KeyPass(const char *path)
{
   TFile *file = TFile::Open(path);
   DrawListLib::THistSelection sel("*", "", DrawListLib::ESelectionVariant::kDrawList);
   Int_t nh = 0;
   TStopwatch watch;
   watch.Start();
   sel.Collect(file, nh);
   watch.Stop();
   if (sel.NF() != kNames)
      printf("unexpected selection in %s: NF %d\n", path, sel.NF());
   // Nothing else refers to the histograms: ROOT's clean-up walk is not needed.
   TIter next(file->GetList());
   while (TObject *h = next())
      h->ResetBit(kMustCleanup);
   file->Close();
   delete file;
   gROOT->cd();
   return watch.RealTime();
}

} // namespace

void bench_keypass()
{
   WriteFiles();
   Long64_t plainSize = 0, heavySize = 0;
   FileStat_t st;
   if (gSystem->GetPathInfo("plain.root", st) == 0)
      plainSize = st.fSize;
   if (gSystem->GetPathInfo("heavy.root", st) == 0)
      heavySize = st.fSize;
   KeyPass("plain.root"); // warm the file cache and ROOT's class tables
   KeyPass("heavy.root");
   // Alternating rounds, the best of each kept.
   double plain = 1e30, heavy = 1e30;
   for (int round = 0; round < 20; ++round) {
      plain = std::min(plain, KeyPass("plain.root"));
      heavy = std::min(heavy, KeyPass("heavy.root"));
   }
   printf("key pass, %d histograms: %.3f ms alone (%.1f MB), %.3f ms beside a %lld-entry tree and RNTuple (%.1f MB)\n",
          kNames, plain * 1e3, plainSize / 1e6, heavy * 1e3, kTreeEntries, heavySize / 1e6);
   const double ratio = heavy / plain;
   printf("RESULT|key pass: 500 histograms beside a large TTree and RNTuple / alone|%.2fx|<= 1.1x|%d\n", ratio,
          ratio <= 1.1 ? 1 : 0);
   gSystem->Unlink("plain.root");
   gSystem->Unlink("heavy.root");
}
