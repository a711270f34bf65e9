// DrawList with its defaults (publishing off) on the 14 response maps of the
// example run, against the floor: bare ROOT reading the same histograms, doing
// the same FitSlicesY, only the fits DrawList finally accepted, the same
// drawing and the final canvas update. Measured side by side in one run.
// Run by scripts/bench.sh in bench-out/bench_fitdraw/ with ../data/tpc.root.
// Compiled by ACLiC, against the library of the tree that scripts/bench.sh loads first.
#include "../macros/DrawList.h"

#include "TCanvas.h"
#include "TF1.h"
#include "TFile.h"
#include "TH2.h"
#include "TKey.h"
#include "TStopwatch.h"
#include "TSystem.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

namespace {

/// The accepted size n of each recorded slice function, by slice name.
std::map<std::string, int> AcceptedSizes(const char *records)
{
   std::map<std::string, int> sizes;
   std::ifstream in(records);
   std::string line;
   while (std::getline(in, line)) {
      size_t b = line.find("{\""), e = line.find("\",\"Tcheb\",");
      int ix, iy, n, R;
      if (b == std::string::npos || e == std::string::npos ||
          sscanf(line.c_str() + e + 10, "%d,%d,%d,%d", &ix, &iy, &n, &R) != 4)
         continue;
      sizes[line.substr(b + 2, e - b - 2)] = n;
   }
   return sizes;
}

/// The floor: what DrawList does for these maps, with the accepted fits only.
void BareRoot(TFile *f, const std::map<std::string, int> &sizes)
{
   TCanvas *c = new TCanvas("floor", "floor", 1);
   c->Divide(7, 2, 0.01f, 0.01f, 0);
   int i = 0;
   TIter next(f->GetListOfKeys());
   while (TKey *key = static_cast<TKey *>(next())) {
      if (!TString(key->GetName()).BeginsWith("pad_X_RC"))
         continue;
      TH2 *h = dynamic_cast<TH2 *>(key->ReadObj());
      if (!h || h->GetEntries() <= 0)
         continue;
      c->cd(++i)->SetLogz(1);
      h->GetYaxis()->SetRangeUser(-0.4, 0.6);
      h->SetStats(kTRUE);
      TVirtualPad *pad = gPad;
      gPad = nullptr;
      h->FitSlicesY(nullptr, 0, -1, 0, "QNR", nullptr);
      gPad = pad;
      TH1 *mu = static_cast<TH1 *>(f->Get(Form("%s_1", h->GetName())));
      TH1 *sigma = static_cast<TH1 *>(f->Get(Form("%s_2", h->GetName())));
      for (TH1 *s : {mu, sigma}) {
         auto it = s ? sizes.find(s->GetName()) : sizes.end();
         if (it == sizes.end())
            continue;
         // A polynomial of the same degree spans the same functions as the series.
         TF1 *fn = new TF1(Form("floor_%s", s->GetName()), Form("pol%d", std::min(it->second, 9) - 1), -0.5, 0.5);
         s->Fit(fn, "", "", 0, 0);
      }
      h->Draw("colz");
      for (TH1 *s : {mu, sigma})
         if (s) {
            s->SetMarkerStyle(s == mu ? 20 : 21);
            s->SetMarkerSize(0.4);
            s->Draw("same");
         }
      c->Update();
   }
   c->Update();
}

double Timed(const std::function<void()> &f)
{
   TStopwatch sw;
   f();
   return sw.RealTime();
}

} // namespace

void bench_fitdraw()
{
   gErrorIgnoreLevel = kWarning;
   // Fit printouts and console lines go to a file for both, so the terminal costs neither.
   double ours = 1e30, floor = 1e30;
   std::map<std::string, int> sizes;
   for (int round = 0; round < 3; ++round) {
      gSystem->Unlink("Tcheb.out");
      gSystem->RedirectOutput("fits.log", "a");
      TFile *f = TFile::Open("../data/tpc.root");
      f->cd();
      ours = std::min(ours, Timed([] { DrawList("^pad_X_RC*", "", 7, 2, 0, 2, -0.4, 0.6, 9, kFALSE); }));
      f->Close();
      sizes = AcceptedSizes("Tcheb.out");
      f = TFile::Open("../data/tpc.root");
      f->cd();
      floor = std::min(floor, Timed([&] { BareRoot(f, sizes); }));
      f->Close();
      gSystem->RedirectOutput(nullptr);
   }
   const double ratio = ours / floor;
   std::cout << "fit-and-draw: DrawList " << ours << " s, bare ROOT " << floor << " s, " << sizes.size()
             << " accepted fits" << std::endl;
   std::cout << Form("RESULT|fit-and-draw of 14 maps 100x200 / bare ROOT|%.2fx|<= 1.3x|%d", ratio,
                     ratio <= 1.3 ? 1 : 0)
             << std::endl;
}
