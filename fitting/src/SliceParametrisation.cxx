#include "../inc/SliceParametrisation.h"

#include "../inc/FixedParameters.h"

#include "../../plotting/inc/FiniteContent.h"
#include "../../plotting/inc/HistSelection.h"
#include "../../plotting/inc/HistogramKey.h"
#include "../../common/inc/BatchPainting.h"

// A site with the analysis library defines DRAWLIST_USE_KESTRELROOT, puts its
// headers on ACLiC's include path and loads it; otherwise the stand-in serves.
#ifdef DRAWLIST_USE_KESTRELROOT
#include <TPolynomial.h>
#else
#include "../../external/KestrelRoot/inc/TPolynomial.h"
#endif

#include "TCanvas.h"
#include "TDirectory.h"
#include "TError.h"
#include "TF1.h"
#include "TH2.h"
#include "TVirtualPad.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <iostream>

namespace DrawListLib {

namespace {

constexpr Double_t kProbAccepted = 0.01;
constexpr Double_t kPolyMin = -0.5;
constexpr Double_t kPolyMax = 0.5;
constexpr Int_t kRMean = 8;
constexpr Int_t kRWidth = 7;
/// The longest name FitSlicesY gives an output whole (its buffer holds 2000 bytes).
constexpr Ssiz_t kLongestSliceName = 1999;

const char *ProcedureName(ESliceVariant variant)
{
   return variant == ESliceVariant::kDrawList ? "DrawList" : "DrawLaser";
}

void ZeroParams(Double_t *params)
{
   std::fill(params, params + kParamsSize, 0.);
}

/// The slice histogram of that name in the current directory, or null.
TH1 *FindSlice(const TString &name)
{
   return gDirectory ? FindHistogram(gDirectory, name) : nullptr;
}

/// Whether a fit of `slice` over its axis range would have a point: ROOT's
/// chi2 fit passes over bins without an error, and FitSlicesY leaves the
/// slices it could not fit (no entries in range) empty, with no error.
Bool_t HasPointsToFit(const TH1 *slice)
{
   const TAxis *x = slice->GetXaxis();
   for (Int_t b = x->GetFirst(); b <= x->GetLast(); b++) {
      const Double_t error = slice->GetBinError(b);
      if (error > 0 && std::isfinite(error) && std::isfinite(slice->GetBinContent(b)))
         return kTRUE;
   }
   return kFALSE;
}

/// Says with one Warning which slice histograms had nothing to fit: they
/// get no trial and no record, as no fit of them ran.
void WarnNothingToFit(ESliceVariant variant, const std::vector<TString> &names)
{
   if (names.empty())
      return;
   TString list = names[0];
   for (size_t k = 1; k < names.size(); k++)
      list += " and " + names[k];
   Warning(ProcedureName(variant), "%s %s no slice with entries: not fitted, no record written", list.Data(),
           names.size() == 1 ? "has" : "have");
}

/// One quantity (mean or width) of one histogram: what it is fitted with and
/// how its record is written.
struct TQuantity {
   ESliceVariant variant;
   TH1 *slice;
   TString funcName;
   TSliceNameTag tag;
   Int_t R;
   Int_t nLast; ///< the largest n tried
   Int_t NparMax;
};

/// Fits `q.slice` with series of n = 1 .. nLast terms until one gives a
/// probability above 0.01, then appends the record of the last function.
void ParametriseQuantity(const TQuantity &q, Double_t *params, TF1 *&f)
{
   const char *procedure = ProcedureName(q.variant);
   ZeroParams(params);
   Bool_t ran = kFALSE;
   Int_t n = 1;
   for (; n <= q.nLast; n++) {
      TF1 *trial = TPolynomial::MakePoly(q.funcName, n, q.R, kPolyMin, kPolyMax);
      if (!trial || trial->GetNpar() > kParamsSize) {
         // The buffer holds 20 values: the loop ends here, and the last
         // function fitted, if any, is recorded.
         Error(procedure, "no usable function for %s at n = %d (%s): its fits stop here", q.slice->GetName(), n,
               trial ? "more than 20 parameters" : "none made");
         break;
      }
      f = trial;
      std::cout << "Fit " << q.slice->GetName() << " with " << f->GetName() << std::endl;
      // Parameter 0 belongs to the new function; the rest start where the last trial ended.
      params[0] = f->GetParameter(0);
      f->SetParameters(params);
      q.slice->Fit(f, "", "", 0, 0);
      // Parameter 0 is fixed at n, and the linear fitter gives it an error
      // of 1: in the function and in the copy the slice histogram keeps.
      ClearFixedErrors(f);
      ClearFixedErrors(q.slice->GetFunction(f->GetName()));
      f->GetParameters(params);
      ran = kTRUE;
      std::cout << "prob\t" << f->GetProb() << std::endl;
      if (f->GetProb() > kProbAccepted)
         break;
   }
   // Nothing fitted, nothing appended: Tcheb.out is not even created.
   if (!ran)
      return;
   TRecordFile out(procedure, q.slice->GetName());
   ZeroParams(params);
   f->GetParameters(params);
   const Double_t prob = f->GetProb();
   if (q.variant == ESliceVariant::kDrawList)
      out.Append(FormatDrawListRecord(q.slice->GetName(), q.tag.ix, q.tag.iy, n, q.R, params, q.NparMax, prob));
   else
      out.Append(FormatDrawLaserRecord(q.slice->GetName(), f->GetName(), params, q.NparMax, prob));
}

/// FitSlicesY with ROOT's default Gaussian. It first deletes whatever
/// FindObject of the current directory finds under its output names; in
/// ROOT's top directory that search also walks the current canvas, whose pads
/// are named "<canvas>_<i>". With gPad cleared the search stays off the
/// canvas, and anything else it would find that is not a histogram is spared:
/// the slices are then not made. Pointers to the slices are taken afterwards.
Bool_t MakeSlices(ESliceVariant variant, TH2 *hist)
{
   // FitSlicesY writes its outputs' names into a buffer of 2000 bytes: a
   // longer one comes out cut, all of them under one name, and the slices
   // would be lost without a word.
   const TString name = hist->GetName();
   Ssiz_t longest = 0;
   for (const TString &output : SliceOutputNames(name))
      longest = std::max(longest, output.Length());
   if (longest > kLongestSliceName) {
      const TString shown = name.Length() > 60 ? TString(name(0, 60)) + "..." : name;
      Error(ProcedureName(variant),
            "the name of %s (%d characters) is too long for its slices' names, which ROOT cuts at %d characters: "
            "its slices are not made",
            shown.Data(), name.Length(), kLongestSliceName);
      return kFALSE;
   }
   TVirtualPad *pad = gPad;
   gPad = nullptr;
   Bool_t ok = kTRUE;
   for (const TString &output : SliceOutputNames(hist->GetName())) {
      TObject *victim = gDirectory ? gDirectory->FindObject(output) : nullptr;
      if (victim && !IsHistogram(victim)) {
         Error(ProcedureName(variant), "the %s named %s is in the way of the slices of %s: they are not made",
               victim->ClassName(), output.Data(), hist->GetName());
         ok = kFALSE;
      }
   }
   if (ok)
      hist->FitSlicesY(nullptr, 0, -1, 0, "QNR", nullptr);
   gPad = pad;
   return ok;
}

} // namespace

std::vector<TString> SliceOutputNames(const TString &name)
{
   return {name + "_0", name + "_1", name + "_2", name + "_chi2"};
}

TSliceNameTag ReadNameTag(const TString &name)
{
   static const char *const IO[2] = {"Innerp", "Outerp"};
   TSliceNameTag tag;
   for (Int_t t = 0; t < 2; t++) {
      const Ssiz_t p = name.Index(IO[t], 0, TString::kExact);
      if (p == kNPOS)
         continue;
      const Ssiz_t after = p + Ssiz_t(strlen(IO[t]));
      tag.ix = TString(name(after, name.Length() - after)).Atoi();
      tag.iy = t + 1;
      break;
   }
   return tag;
}

Bool_t CheckNparMax(const char *procedure, Int_t NparMax)
{
   if (NparMax <= kNparMaxLimit)
      return kTRUE;
   Error(procedure,
         "NparMax = %d is above %d, the most that the %d-value parameter buffer records: this call fits no slices "
         "and writes no records",
         NparMax, kNparMaxLimit, kParamsSize);
   return kFALSE;
}

void ParametriseSlices(ESliceVariant variant, TH2 *hist, TCanvas *c, Int_t iSlices, Int_t NparMax,
                       TSliceFitState &state)
{
   if (state.fNparChecked == 0)
      state.fNparChecked = CheckNparMax(ProcedureName(variant), NparMax) ? 1 : -1;
   const Bool_t fitsAllowed = state.fNparChecked > 0;
   const TString Name = hist->GetName();
   const TSliceNameTag tag = variant == ESliceVariant::kDrawList ? ReadNameTag(Name) : TSliceNameTag();
   const TString funcName =
      variant == ESliceVariant::kDrawList ? TString::Format("Tcheb_%i_%i", tag.ix, tag.iy) : TString("Tcheb");

   hist->SetStats(kTRUE);
   TH1 *mu = nullptr;
   TH1 *sigma = nullptr;
   // Slices of a map with nothing finite in it would only feed NaN to the fits.
   if (HasFiniteContent(hist) && MakeSlices(variant, hist)) {
      mu = FindSlice(Name + "_1");
      sigma = FindSlice(Name + "_2");
   }

   // A slice histogram without a point would only give "Fit data is empty"
   // and a record of zeros for fits that never ran.
   std::vector<TString> empty;
   const Bool_t fitMu = fitsAllowed && mu && HasPointsToFit(mu);
   const Bool_t fitSigma = fitsAllowed && iSlices > 1 && sigma && HasPointsToFit(sigma);
   if (fitsAllowed && mu && !fitMu)
      empty.push_back(mu->GetName());
   if (fitsAllowed && iSlices > 1 && sigma && !fitSigma)
      empty.push_back(sigma->GetName());
   WarnNothingToFit(variant, empty);
   if (fitMu)
      ParametriseQuantity({variant, mu, funcName, tag, kRMean, NparMax, NparMax}, state.params, state.fmu);
   if (fitSigma)
      ParametriseQuantity({variant, sigma, funcName, tag, kRWidth, NparMax > 0 ? NparMax - 1 : 0, NparMax}, state.params,
                          state.fsigma);

   hist->Draw("colz");
   if (mu) {
      mu->SetMarkerStyle(20);
      mu->SetMarkerSize(0.4);
      mu->Draw("same");
   }
   if (sigma) {
      sigma->SetMarkerStyle(21);
      sigma->SetMarkerSize(0.4);
      sigma->Draw("same");
   }
   UpdateOffScreen(c);
}

} // namespace DrawListLib
