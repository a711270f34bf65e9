// The test double of the analysis library (see TPolynomial.h beside this
// file). The log, "kestrelroot-double.log" in the working directory, has one
// line a call.
#ifndef __CLING__
#include "TPolynomial.h"

#include "TF1.h"

#include <fstream>

TF1 *TPolynomial::MakePoly(TString name, Int_t n, Int_t R, Double_t xmin, Double_t xmax)
{
   std::ofstream("kestrelroot-double.log", std::ios::app)
      << "MakePoly " << name << " " << n << " " << R << " " << xmin << " " << xmax << "\n";
   TString formula = "0*[0]";
   for (Int_t k = 0; k < n; ++k)
      formula += TString::Format("+[%d]*pow(x,%d)", k + 1, k);
   // Off ROOT's list of functions, so that a new one of the same name leaves
   // the one made before it alone.
   TF1 *f = new TF1(name, formula, xmin, xmax, TF1::EAddToList::kNo);
   f->SetTitle("KestrelRoot double");
   f->FixParameter(0, 1000 + n);
   return f;
}
#endif
