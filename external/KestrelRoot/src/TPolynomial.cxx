#include "../inc/TPolynomial.h"

#include "TError.h"
#include "TF1.h"
#include "TList.h"
#include "TMath.h"
#include "TROOT.h"

#include <deque>
#include <string>
#include <map>
#include <tuple>
#include <vector>

namespace {

/// The functions MakePoly made, the newest few of each name and tag. A loop
/// of trials makes one function per trial and only ever reads the newest two;
/// the older ones of that name are deleted, so repeated calls do not grow.
/// ROOT tells it (through its list of clean-ups) when it deletes one itself.
class TMadeFunctions : public TObject {
public:
   static constexpr size_t kKept = 2;

   static TMadeFunctions &Instance()
   {
      // Never deleted: it must outlive every function ROOT may delete at exit.
      static TMadeFunctions *instance = new TMadeFunctions;
      return *instance;
   }

   void Add(TF1 *f, Int_t R)
   {
      f->SetBit(kMustCleanup);
      std::deque<TF1 *> &made = fMade[{f->GetName(), R}];
      made.push_back(f);
      while (made.size() > kKept) {
         TF1 *old = made.front();
         made.pop_front();
         delete old;
      }
   }

   void RecursiveRemove(TObject *obj) override
   {
      for (auto &entry : fMade)
         for (auto it = entry.second.begin(); it != entry.second.end(); ++it)
            if (*it == obj) {
               entry.second.erase(it);
               return;
            }
   }

private:
   TMadeFunctions() { gROOT->GetListOfCleanups()->Add(this); }
   std::map<std::pair<std::string, Int_t>, std::deque<TF1 *>> fMade;
};

} // namespace

TString TPolynomial::ChebyshevTerm(Int_t k, Double_t xmin, Double_t xmax)
{
   // Power-series coefficients of T_k(u) from T_{k+1} = 2u T_k - T_{k-1}:
   // integers, exact in a double for the degrees used here.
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
   // u = s (x - m): Horner form in x - m (just x on a centred range), with
   // s folded into the coefficients, so that the formula stays short (its
   // parsing, not the fit, dominates the cost of a trial) and well conditioned.
   const Double_t m = 0.5 * (xmin + xmax);
   const Double_t s = 2. / (xmax - xmin);
   const TString t = m == 0. ? TString("x") : TString::Format("(x-(%.17g))", m);
   TString expr = TString::Format("%.17g", cur[k] * TMath::Power(s, k));
   for (Int_t i = k - 1; i >= 0; i--) {
      const Double_t coeff = cur[i] * TMath::Power(s, i);
      expr = coeff == 0. ? TString::Format("%s*(%s)", t.Data(), expr.Data())
                         : TString::Format("%.17g+%s*(%s)", coeff, t.Data(), expr.Data());
   }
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
   TF1 *f = new TF1(Prototype(n, xmin, xmax));
   f->SetName(name);
   f->SetTitle(TString::Format("Chebyshev series of %d terms on [%g, %g], R = %d", n, xmin, xmax, R));
   f->SetParameter(0, n);
   f->FixParameter(0, n);
   // As a function made by name: findable by it in ROOT's list of functions,
   // where it takes the place (not the life) of an earlier one of that name.
   TCollection *functions = gROOT->GetListOfFunctions();
   if (TF1 *old = dynamic_cast<TF1 *>(functions->FindObject(name))) {
      functions->Remove(old);
      old->SetBit(TF1::kNotGlobal);
   }
   f->AddToGlobalList(kTRUE);
   TMadeFunctions::Instance().Add(f, R);
   return f;
}

const TF1 &TPolynomial::Prototype(Int_t n, Double_t xmin, Double_t xmax)
{
   // Building the linear terms (a TFormula each) costs far more than a fit;
   // a copy of a finished series costs little. The prototypes live as long as
   // the process: deleting them at exit could outlast ROOT's own teardown.
   static std::map<std::tuple<Int_t, Double_t, Double_t>, TF1 *> prototypes;
   TF1 *&proto = prototypes[std::make_tuple(n, xmin, xmax)];
   if (!proto) {
      // Parameter 0 multiplies the zero term: it carries n through the fit
      // and leaves the function alone.
      TString formula = "0";
      for (Int_t k = 0; k < n; k++)
         formula += " ++ " + ChebyshevTerm(k, xmin, xmax);
      proto = new TF1(TString::Format("TPolynomial_prototype_%d", n), formula, xmin, xmax, TF1::EAddToList::kNo);
      proto->SetParName(0, "n");
      for (Int_t k = 1; k <= n; k++)
         proto->SetParName(k, TString::Format("c%d", k - 1));
   }
   return *proto;
}
