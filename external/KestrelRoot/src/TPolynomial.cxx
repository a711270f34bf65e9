#include "../inc/TPolynomial.h"

#include "TError.h"
#include "TF1.h"

#include <vector>

TString TPolynomial::ChebyshevTerm(Int_t k, Double_t xmin, Double_t xmax)
{
   // Power-series coefficients of T_k from T_{k+1} = 2u T_k - T_{k-1}; they are
   // integers, exact in a double up to far beyond the degrees used here.
   std::vector<Double_t> prev{1.}, cur{0., 1.};
   if (k == 0)
      cur = prev;
   for (Int_t j = 2; j <= k; j++) {
      std::vector<Double_t> next(j + 1, 0.);
      for (size_t i = 0; i < cur.size(); i++)
         next[i + 1] += 2. * cur[i];
      for (size_t i = 0; i < prev.size(); i++)
         next[i] -= prev[i];
      prev.swap(cur);
      cur.swap(next);
   }
   TString u = TString::Format("((x-(%.17g))*%.17g)", 0.5 * (xmin + xmax), 2. / (xmax - xmin));
   // Horner form, highest power innermost.
   TString expr = TString::Format("%.17g", cur[k]);
   for (Int_t i = k - 1; i >= 0; i--)
      expr = TString::Format("(%.17g+%s*%s)", cur[i], u.Data(), expr.Data());
   return expr;
}

TF1 *TPolynomial::MakePoly(TString name, Int_t n, Int_t R, Double_t xmin, Double_t xmax)
{
   if (n < 1) {
      Error("TPolynomial::MakePoly", "%s: a series needs at least one term, n = %d given", name.Data(), n);
      return nullptr;
   }
   if (!(xmax > xmin)) {
      Error("TPolynomial::MakePoly", "%s: empty range [%g, %g]", name.Data(), xmin, xmax);
      return nullptr;
   }
   // Parameter 0 multiplies the zero term: it carries n through the fit and
   // leaves the function alone.
   TString formula = "0";
   for (Int_t k = 0; k < n; k++)
      formula += " ++ " + ChebyshevTerm(k, xmin, xmax);
   TF1 *f = new TF1(name, formula, xmin, xmax);
   f->SetTitle(TString::Format("Chebyshev series of %d terms on [%g, %g], R = %d", n, xmin, xmax, R));
   f->SetParName(0, "n");
   for (Int_t k = 1; k <= n; k++)
      f->SetParName(k, TString::Format("c%d", k - 1));
   f->SetParameter(0, n);
   f->FixParameter(0, n);
   return f;
}
