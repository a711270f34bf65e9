// Runs for the trend tests: a ROOT file per run with a fitted 1-D histogram
// in a folder, a second one beside it and a 2-D map at the top, each filled
// with the same number of entries from its own seed. A run can have one
// histogram's mean moved, a histogram left out, or NaN contents.
#ifndef DRAWLIST_TRENDFIXTURE_H
#define DRAWLIST_TRENDFIXTURE_H

#include "TF1.h"
#include "TFile.h"
#include "TH1D.h"
#include "TH2D.h"
#include "TRandom3.h"
#include "TSystem.h"

#include <cmath>
#include <limits>
#include <string>

namespace dltest {

struct TTrendRunSpec {
   int seed = 1;
   double ptShift = 0;      ///< moves trk/hPt's mean (in units of the Gaussian's sigma)
   bool withoutEta = false; ///< trk/hEta left out
   bool nanEta = false;     ///< one bin of trk/hEta holds NaN
};

constexpr int kTrendEntries = 5000;

/// 10 standard errors of trk/hPt's mean.
inline double TenStandardErrors()
{
   return 10.0 / std::sqrt(double(kTrendEntries));
}

inline void WriteTrendRun(const std::string &path, const TTrendRunSpec &spec)
{
   gSystem->mkdir(gSystem->GetDirName(path.c_str()), kTRUE);
   TRandom3 rnd(spec.seed);
   TFile f(path.c_str(), "RECREATE");
   TDirectory *trk = f.mkdir("trk");
   trk->cd();
   TH1D pt("hPt", "pt", 50, -5, 5);
   for (int i = 0; i < kTrendEntries; ++i)
      pt.Fill(rnd.Gaus(spec.ptShift, 1));
   TF1 gaus("gaus", "gaus", -5, 5);
   gaus.SetParameters(pt.GetMaximum(), 0, 1);
   pt.Fit(&gaus, "Q0N");
   pt.GetListOfFunctions()->Add(gaus.Clone("gaus"));
   pt.Write();
   if (!spec.withoutEta) {
      TH1D eta("hEta", "eta", 40, -4, 4);
      for (int i = 0; i < kTrendEntries; ++i)
         eta.Fill(rnd.Gaus(0, 1.5));
      if (spec.nanEta) {
         eta.SetBinContent(20, std::numeric_limits<double>::quiet_NaN());
         eta.SetEntries(kTrendEntries);
      }
      eta.Write();
   }
   f.cd();
   TH2D map("hMap", "map", 20, -2, 2, 20, -2, 2);
   for (int i = 0; i < 3000; ++i)
      map.Fill(rnd.Gaus(0, 1), rnd.Gaus(0, 1));
   map.Write();
   f.Close();
}

} // namespace dltest

#endif
