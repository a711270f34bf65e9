// Fit path of the slice parametrisation: the same slice histograms fitted by
// the same trial loops (n = 1 .. nLast, parameters carried over) once on the
// path TH1::Fit picks for option "" and once forced through the general
// minimiser ("F"). Checks that every trial reaches the same chi2 (1e-6
// relative) and prints the speed ratio of the two, measured in this run.
//
//   scripts/root -l -b -q -e '.L macros/DrawList.C+' bench/bench_fitpath.C
#include "../fitting/inc/ParameterRecord.h"
#include "../external/KestrelRoot/inc/TPolynomial.h"

#include "Math/MinimizerOptions.h"
#include "TF1.h"
#include "TFitResult.h"
#include "TH2F.h"
#include "TMath.h"
#include "TRandom3.h"
#include "TStopwatch.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "TSystem.h"

namespace {

// Slice means that no short series describes well, so every loop runs to its end.
std::vector<TH1 *> MakeSlices(Int_t count)
{
   TRandom3 rnd(20240917);
   std::vector<TH1 *> slices;
   for (Int_t k = 0; k < count; k++) {
      TH2F *h = new TH2F(Form("bench_h%d", k), "", 40, -0.5, 0.5, 100, -0.4, 0.6);
      const Double_t w = 4 + k;
      for (Int_t i = 0; i < 200000; i++) {
         const Double_t x = rnd.Uniform(-0.5, 0.5);
         h->Fill(x, rnd.Gaus(0.1 + 0.15 * TMath::Sin(w * x) + 0.05 * TMath::Abs(x), 0.05 + 0.02 * x * x));
      }
      h->FitSlicesY(nullptr, 0, -1, 0, "QNR", nullptr);
      slices.push_back(static_cast<TH1 *>(gDirectory->Get(Form("bench_h%d_1", k))));
      slices.push_back(static_cast<TH1 *>(gDirectory->Get(Form("bench_h%d_2", k))));
   }
   return slices;
}

// One trial loop as the slice step runs it; the chi2 of every trial in `chi2`.
void TrialLoop(TH1 *slice, Int_t nLast, const char *option, std::vector<Double_t> &chi2, Int_t &linearFits)
{
   Double_t params[DrawListLib::kParamsSize] = {};
   for (Int_t n = 1; n <= nLast; n++) {
      TF1 *f = TPolynomial::MakePoly("Tcheb_bench", n, 8, -0.5, 0.5);
      params[0] = f->GetParameter(0);
      f->SetParameters(params);
      TFitResultPtr r = slice->Fit(f, option, "", 0, 0);
      if (r.Get() && TString(r->MinimizerType()).BeginsWith("Linear"))
         linearFits++;
      f->GetParameters(params);
      chi2.push_back(f->GetChisquare());
   }
}

Double_t TimeLoops(const std::vector<TH1 *> &slices, Int_t nLast, const char *option, std::vector<Double_t> &chi2,
                   Int_t &linearFits)
{
   TStopwatch sw;
   sw.Start();
   for (TH1 *s : slices)
      TrialLoop(s, nLast, option, chi2, linearFits);
   sw.Stop();
   return sw.RealTime();
}

} // namespace

Double_t LargestRelativeDifference(const std::vector<Double_t> &a, const std::vector<Double_t> &b)
{
   Double_t worst = 0;
   for (size_t i = 0; i < std::min(a.size(), b.size()); i++)
      worst = std::max(worst, TMath::Abs(a[i] - b[i]) / std::max(1e-300, TMath::Abs(b[i])));
   return worst;
}

void bench_fitpath()
{
   const Int_t nLast = DrawListLib::kNparMaxLimit;
   std::vector<TH1 *> slices = MakeSlices(8);
   // A first pass compiles every formula once, so that neither timing pays for it.
   std::vector<Double_t> warm;
   Int_t dummy = 0;
   TimeLoops(slices, nLast, "QNS", warm, dummy);

   // Timed, both with ROOT's default settings, alternately; the fastest of
   // several rounds is kept for each, to keep other load out of the ratio.
   std::vector<Double_t> chi2Default, chi2General;
   Int_t linearDefault = 0, linearGeneral = 0;
   Double_t tDefault = 1e30, tGeneral = 1e30;
   for (Int_t round = 0; round < 5; round++) {
      chi2Default.clear();
      chi2General.clear();
      linearDefault = linearGeneral = 0;
      tDefault = std::min(tDefault, TimeLoops(slices, nLast, "QNS", chi2Default, linearDefault));
      tGeneral = std::min(tGeneral, TimeLoops(slices, nLast, "QNSF", chi2General, linearGeneral));
   }

   // The general minimiser stops once its distance to the minimum estimate is
   // below its tolerance; run to a tight tolerance it must meet the linear
   // solution, which is the exact minimum.
   const Double_t tolerance = ROOT::Math::MinimizerOptions::DefaultTolerance();
   ROOT::Math::MinimizerOptions::SetDefaultTolerance(1e-7);
   std::vector<Double_t> chi2Converged;
   TimeLoops(slices, nLast, "QNSF", chi2Converged, dummy);
   ROOT::Math::MinimizerOptions::SetDefaultTolerance(tolerance);

   Double_t below = 0; // how far the default general minimiser ever got below the linear chi2
   for (size_t i = 0; i < chi2Default.size(); i++)
      below = std::max(below, (chi2Default[i] - chi2General[i]) / chi2General[i]);
   const Double_t worst = LargestRelativeDifference(chi2Default, chi2Converged);
   const Bool_t same = chi2Default.size() == chi2Converged.size() && worst <= 1e-6 && below <= 1e-9 &&
                       linearDefault == Int_t(chi2Default.size()) && linearGeneral == 0;

   printf("bench_fitpath: %zu slice histograms, trial loops n = 1..%d, %zu fits per path\n", slices.size(), nLast,
          chi2Default.size());
   printf("bench_fitpath: option \"\": %d of %zu fits on the linear path, %.4f s\n", linearDefault,
          chi2Default.size(), tDefault);
   printf("bench_fitpath: option \"F\", general minimiser (%s, tolerance %g): %.4f s\n",
          ROOT::Math::MinimizerOptions::DefaultMinimizerType().c_str(), tolerance, tGeneral);
   printf("bench_fitpath: chi2, linear vs general minimiser at tolerance 1e-7: largest relative difference %.3g\n",
          worst);
   printf("bench_fitpath: chi2, general minimiser at default tolerance above linear by at most %.3g relative\n",
          LargestRelativeDifference(chi2General, chi2Default));
   printf("bench_fitpath: same minimum: %s\n", same ? "yes (<= 1e-6 relative)" : "NO");
   printf("bench_fitpath: speed ratio general / linear = %.1f\n", tGeneral / tDefault);
   gSystem->Exit(same ? 0 : 1);
}
