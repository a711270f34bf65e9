// Test double of the analysis library's polynomial maker, written from the
// signature the library calls only: a plain power series whose parameter 0,
// fixed, holds 1000 + n, so that records show whose function was fitted.
// Each call is logged (see KestrelRootDouble.cxx).
#ifndef TPolynomial_h
#define TPolynomial_h

#include "Rtypes.h"
#include "TString.h"

class TF1;

class TPolynomial {
public:
   static TF1 *MakePoly(TString name, Int_t n, Int_t R, Double_t xmin, Double_t xmax);
};

#endif
