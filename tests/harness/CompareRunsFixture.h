// Runs of histograms for the comparison command: a reference, an identical
// copy, and a candidate with a few planted changes, in nested folders.
//
//   reference          planted candidate
//   hSame              the same
//   calib/hPed         the same
//   calib/deep/hGain   the same
//   hShift             mean moved by 0.1 of its width
//   hWidth             width 15% larger
//   calib/hNorm        every bin 10% higher (same shape)
//   hBin               one bin twice as high
//   hGone              absent                    (missing in candidate)
//   -                  hNew                      (missing in reference)
//   hRebin             50 bins instead of 100    (other binning)
//   hEmpty             nothing in range, other overflows (ks, chi2 not testable; norm fails)
//   hNegative          negative bins, the same   (identical: passes)
//   hNegChanged        negative bins, shifted    (chi2 not testable, ks fails)
//   map/h2             2-D, the same
#ifndef DRAWLIST_COMPARERUNSFIXTURE_H
#define DRAWLIST_COMPARERUNSFIXTURE_H

#include "TFile.h"
#include "TH1D.h"
#include "TH2D.h"
#include "TRandom3.h"
#include "TSystem.h"

#include <string>

namespace dltest {

enum class ECompareRun { kReference, kSame, kPlanted };

inline TH1D *GausHist(const char *name, int nbins, double mean, double sigma, int n, unsigned seed)
{
   TH1D *h = new TH1D(name, TString::Format("%s;x;entries", name), nbins, -5, 5);
   TRandom3 rnd(seed);
   for (int i = 0; i < n; ++i)
      h->Fill(rnd.Gaus(mean, sigma));
   return h;
}

/// Writes one run to `path` (its folders made).
inline void WriteCompareRun(const std::string &path, ECompareRun kind)
{
   gSystem->mkdir(gSystem->DirName(path.c_str()), kTRUE);
   const bool planted = kind == ECompareRun::kPlanted;
   TFile f(path.c_str(), "RECREATE");
   TDirectory *calib = f.mkdir("calib");
   TDirectory *deep = calib->mkdir("deep");
   TDirectory *map = f.mkdir("map");
   f.cd();
   GausHist("hSame", 100, 0, 1, 20000, 1)->Write();
   GausHist("hShift", 100, planted ? 0.1 : 0, 1, 20000, 2)->Write();
   GausHist("hWidth", 100, 0, planted ? 1.15 : 1, 20000, 3)->Write();
   TH1D *bin = GausHist("hBin", 100, 0, 1, 20000, 4);
   if (planted)
      bin->SetBinContent(51, bin->GetBinContent(51) * 2);
   bin->Write();
   if (!planted)
      GausHist("hGone", 100, 0, 1, 5000, 5)->Write();
   else
      GausHist("hNew", 100, 0, 1, 5000, 6)->Write();
   GausHist("hRebin", planted ? 50 : 100, 0, 1, 20000, 7)->Write();
   TH1D empty("hEmpty", "nothing in range", 10, 0, 1);
   empty.Fill(2.0, planted ? 7 : 5);
   empty.Write();
   for (const char *name : {"hNegative", "hNegChanged"}) {
      const bool shifted = planted && std::string(name) == "hNegChanged";
      TH1D *neg = GausHist(name, 100, shifted ? 0.3 : 0, 1, 20000, 8);
      for (int b = 1; b <= 10; ++b)
         neg->SetBinContent(b, -1.0 * b);
      neg->Write();
   }
   calib->cd();
   GausHist("hPed", 80, 0.5, 0.8, 10000, 9)->Write();
   TH1D *norm = GausHist("hNorm", 100, 0, 1, 20000, 10);
   if (planted)
      for (int b = 0; b <= norm->GetNbinsX() + 1; ++b) {
         norm->SetBinContent(b, norm->GetBinContent(b) * 1.1);
         norm->SetBinError(b, norm->GetBinError(b) * 1.1);
      }
   norm->Write();
   deep->cd();
   GausHist("hGain", 60, -1, 0.5, 10000, 11)->Write();
   map->cd();
   TH2D h2("h2", "map;x;y", 20, -3, 3, 20, -3, 3);
   TRandom3 rnd(12);
   for (int i = 0; i < 20000; ++i)
      h2.Fill(rnd.Gaus(0, 1), rnd.Gaus(0, 1));
   h2.Write();
   f.Close();
}

} // namespace dltest

#endif
