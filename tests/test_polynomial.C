// The polynomial maker: a new named Chebyshev series per call, parameter 0
// holding the term count and kept fixed, fitted on the linear path.
#include "harness/TestHarness.h"
#include "../external/KestrelRoot/inc/TPolynomial.h"

#include "TF1.h"
#include "TFitResult.h"
#include "TH1D.h"
#include "TMath.h"

using namespace dltest;

static double ChebyshevT(int k, double u)
{
   double a = 1, b = u;
   if (k == 0)
      return a;
   for (int j = 2; j <= k; j++) {
      double c = 2 * u * b - a;
      a = b;
      b = c;
   }
   return b;
}

void test_polynomial()
{
   // Shape: coefficient j+1 multiplies T_j of x mapped onto [-1, 1]; on a
   // range that is not centred too.
   for (double lo : {-0.5, 1.0}) {
      const double hi = lo + (lo < 0 ? 1.0 : 2.0);
      for (int n : {1, 2, 7, 19}) {
         TF1 *f = TPolynomial::MakePoly("Tcheb_shape", n, 8, lo, hi);
         EXPECT_EQ(f->GetNpar(), n + 1);
         EXPECT_EQ(f->GetParameter(0), double(n));
         double pmin = 0, pmax = 0;
         f->GetParLimits(0, pmin, pmax);
         EXPECT_TRUE(pmin == pmax && pmin == n); // fixed at n
         for (int j = 0; j < n; j++) {
            f->SetParameters(std::vector<double>(n + 1, 0.).data());
            f->SetParameter(0, n);
            f->SetParameter(j + 1, 1.);
            double worst = 0;
            for (double t : {0.0, 0.13, 0.5, 0.77, 1.0}) {
               const double x = lo + t * (hi - lo);
               worst = std::max(worst, std::abs(f->Eval(x) - ChebyshevT(j, 2 * t - 1)));
            }
            EXPECT_TRUE(worst < 1e-8);
         }
      }
   }

   // Every call a new function of the given name; the earlier one stays valid.
   TF1 *a = TPolynomial::MakePoly("Tcheb_same", 2, 8, -0.5, 0.5);
   a->SetParameters(2., 1., 3.);
   TF1 *b = TPolynomial::MakePoly("Tcheb_same", 3, 7, -0.5, 0.5);
   EXPECT_TRUE(a != b);
   EXPECT_TEXT(b->GetName(), "Tcheb_same");
   EXPECT_TEXT(a->GetName(), "Tcheb_same");
   EXPECT_TRUE(std::abs(a->Eval(0.25) - (1. + 3. * 0.5)) < 1e-12);
   EXPECT_TRUE(gROOT->GetListOfFunctions()->FindObject("Tcheb_same") == b);
   EXPECT_TRUE(TPolynomial::MakePoly("Tcheb_bad", 0, 8, -0.5, 0.5) == nullptr);

   // Fit with option "": the linear path, parameter 0 untouched, the same
   // minimum, errors and probability as the general minimiser reaches.
   TH1D *h = new TH1D("poly_fit", "", 30, -0.5, 0.5);
   for (int i = 1; i <= 30; i++) {
      const double x = h->GetBinCenter(i);
      h->SetBinContent(i, 0.3 + 0.2 * x - 0.4 * x * x + 0.01 * std::sin(37. * i));
      h->SetBinError(i, 0.01);
   }
   TF1 *lin = TPolynomial::MakePoly("Tcheb_fit", 4, 8, -0.5, 0.5);
   TFitResultPtr rl = h->Fit(lin, "QS");
   TF1 *gen = TPolynomial::MakePoly("Tcheb_fit", 4, 8, -0.5, 0.5);
   ROOT::Math::MinimizerOptions::SetDefaultTolerance(1e-8);
   TFitResultPtr rg = h->Fit(gen, "QSF");
   EXPECT_TRUE(TString(rl->MinimizerType()).BeginsWith("Linear"));
   EXPECT_TRUE(!TString(rg->MinimizerType()).BeginsWith("Linear"));
   EXPECT_EQ(lin->GetParameter(0), 4.);
   // (The error ROOT's linear fitter reports for the fixed parameter 0 is 1,
   // not Minuit's 0: its identity row for a fixed parameter. Left as it is.)
   EXPECT_EQ(lin->GetNDF(), 30 - 4);
   EXPECT_TRUE(std::abs(lin->GetChisquare() / gen->GetChisquare() - 1) < 1e-6);
   EXPECT_TRUE(std::abs(lin->GetProb() - gen->GetProb()) < 1e-6);
   EXPECT_TRUE(lin->GetProb() > 0 && lin->GetProb() <= 1);
   double pl[5], pg[5];
   lin->GetParameters(pl);
   gen->GetParameters(pg);
   for (int k = 1; k <= 4; k++) {
      EXPECT_TRUE(std::abs(pl[k] - pg[k]) < 1e-5);
      EXPECT_TRUE(lin->GetParError(k) > 0 && std::abs(lin->GetParError(k) / gen->GetParError(k) - 1) < 1e-3);
   }
   Finish("test_polynomial");
}
