// Stand-in for the analysis library's polynomial maker, for sites without it.
//
// MakePoly builds a Chebyshev series of the first kind over [xmin, xmax]:
//
//    f(x) = p[1] T_0(u) + p[2] T_1(u) + ... + p[n] T_{n-1}(u),
//    u = (2x - xmin - xmax) / (xmax - xmin),
//
// so `n` counts the terms (the degree is n - 1) and the function has n + 1
// parameters: parameter 0 holds n itself, set by MakePoly and fixed, so a fit
// never moves it and records can write it as an integer; parameters 1 to n are
// the coefficients, started at 0. n up to 19 gives at most 20 parameters.
//
// `R` selects no shape: it is the caller's tag of the fitted quantity, kept in
// the title. The series is built from TFormula's linear terms ("++"), so
// TH1::Fit solves it by linear least squares instead of iterating a minimiser.
#ifndef KESTRELROOT_TPOLYNOMIAL_H
#define KESTRELROOT_TPOLYNOMIAL_H

#include "Rtypes.h"
#include "TString.h"

class TF1;

class TPolynomial {
public:
   /// A new function named `name` on every call (never null for n >= 1); the
   /// function made before it with the same name and `R` stays valid, older
   /// ones of that name and `R` are deleted (a fitted histogram keeps its own
   /// copy). Null, after ROOT's Error, for n < 1 or an empty range.
   static TF1 *MakePoly(TString name, Int_t n, Int_t R, Double_t xmin, Double_t xmax);

   /// The formula of T_k(u), u mapped from [xmin, xmax] onto [-1, 1], in powers of x - (xmin + xmax) / 2.
   static TString ChebyshevTerm(Int_t k, Double_t xmin, Double_t xmax);

private:
   /// The series of n terms on [xmin, xmax], built once; MakePoly copies it.
   static const TF1 &Prototype(Int_t n, Double_t xmin, Double_t xmax);
};

#endif
