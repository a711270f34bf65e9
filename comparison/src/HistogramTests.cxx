#include "../inc/HistogramTests.h"
#include "../inc/QuietRoot.h"

#include "TAxis.h"
#include "TH1.h"
#include "TH2Poly.h"
#include "TProfile.h"
#include "TString.h"

#include <cmath>
#include <limits>

namespace CompareRunsLib {

namespace {

// The relative change from zero to anything else; it exceeds every finite threshold.
const Double_t kInf = std::numeric_limits<Double_t>::infinity();

// For texts only, with six significant digits; the comparisons use the full values.
std::string Num(Double_t v)
{
   return TString::Format("%.6g", v).Data();
}

/// A bin's label is part of what the bin is: a renamed label is another bin.
bool SameLabels(const TAxis *a, const TAxis *b, const char *axis, std::string &why)
{
   if (!a->GetLabels() && !b->GetLabels())
      return true;
   for (Int_t i = 1; i <= a->GetNbins(); ++i) {
      const TString la = a->GetLabels() ? a->GetBinLabel(i) : "", lb = b->GetLabels() ? b->GetBinLabel(i) : "";
      if (la != lb) {
         why = TString::Format("other labels: %s axis bin %d \"%s\", reference \"%s\"", axis, i, lb.Data(), la.Data())
                  .Data();
         return false;
      }
   }
   return true;
}

// Edges must be equal to the last bit, with no tolerance. On a difference, why names the
// candidate's value first, then the reference's.
bool SameEdges(const TAxis *a, const TAxis *b, const char *axis, std::string &why)
{
   if (a->GetNbins() != b->GetNbins()) {
      why = TString::Format("%s axis: %d bins, reference %d", axis, b->GetNbins(), a->GetNbins()).Data();
      return false;
   }
   // Runs one past the last bin, whose low edge is the upper end of the axis: 10 bins have 11
   // edges.
   for (Int_t i = 1; i <= a->GetNbins() + 1; ++i)
      if (a->GetBinLowEdge(i) != b->GetBinLowEdge(i)) {
         why = TString::Format("%s axis: edge %d at %s, reference %s", axis, i, Num(b->GetBinLowEdge(i)).c_str(),
                               Num(a->GetBinLowEdge(i)).c_str())
                  .Data();
         return false;
      }
   return true;
}

/// "bin 37 (x 1.23)" for a global cell number.
std::string CellName(const TH1 &h, Int_t cell)
{
   Int_t bx = 0, by = 0, bz = 0;
   // Splits the global number into bins per axis, flow bins included. With 10 bins in x a row
   // holds 12 cells, so cell 27 of a 2-D histogram is bin 3,2.
   h.GetBinXYZ(cell, bx, by, bz);
   std::string s = "bin " + std::to_string(bx);
   if (h.GetDimension() > 1)
      s += "," + std::to_string(by);
   if (h.GetDimension() > 2)
      s += "," + std::to_string(bz);
   if (bx >= 1 && bx <= h.GetNbinsX() && h.GetDimension() == 1)
      s += " (x " + Num(h.GetXaxis()->GetBinCenter(bx)) + ")";
   else if (bx == 0 || bx > h.GetNbinsX())
      s += bx == 0 ? " (underflow)" : " (overflow)";
   return s;
}

// A cell counts only if it lies inside the range on each axis of the histogram.
bool InRange(const TH1 &h, Int_t cell)
{
   return !const_cast<TH1 &>(h).IsBinUnderflow(cell) && !const_cast<TH1 &>(h).IsBinOverflow(cell);
}

// Compares all cells, underflow and overflow included, and needs the same number of them on both
// sides. Errors are compared as soon as one side stores its own. With no difference firstDiff
// stays -1, which is no valid cell.
bool Identical(const TH1 &a, const TH1 &b, Int_t &firstDiff, Int_t &nDiff)
{
   firstDiff = -1;
   nDiff = 0;
   const Int_t n = a.GetNcells();
   const bool errors = a.GetSumw2N() || b.GetSumw2N();
   for (Int_t i = 0; i < n; ++i) {
      const Double_t ca = a.GetBinContent(i), cb = b.GetBinContent(i);
      // NaN equals NaN here: the same job wrote the same bits.
      bool same = ca == cb || (std::isnan(ca) && std::isnan(cb));
      if (same && errors) {
         const Double_t ea = a.GetBinError(i), eb = b.GetBinError(i);
         same = ea == eb || (std::isnan(ea) && std::isnan(eb));
      }
      if (!same) {
         if (firstDiff < 0)
            firstDiff = i;
         ++nDiff;
      }
   }
   return nDiff == 0;
}

/// "NaN", "inf", "-inf" or "" for a finite value.
const char *NonFiniteKind(Double_t v)
{
   return std::isnan(v) ? "NaN" : v == kInf ? "inf" : v == -kInf ? "-inf" : "";
}

/// The first cell (flows included) whose content is NaN or infinite on one
/// side only, or of another kind on each (NaN against inf); -1 when none.
Int_t NonFiniteMismatch(const TH1 &ref, const TH1 &cand)
{
   for (Int_t i = 0; i < ref.GetNcells(); ++i)
      if (std::string(NonFiniteKind(ref.GetBinContent(i))) != NonFiniteKind(cand.GetBinContent(i)))
         return i;
   return -1;
}

/// Whether a side carries weights of its own: sums of squared weights that
/// are not its contents (filled with weights, scaled). Plain counts stored
/// with Sumw2 (TH1::SetDefaultSumw2) are still counts.
bool CarriesWeights(const TH1 &h)
{
   if (!h.GetSumw2N())
      return false;
   const TArrayD *w2 = h.GetSumw2();
   for (Int_t i = 0; i < h.GetNcells() && i < w2->GetSize(); ++i)
      if (w2->At(i) != h.GetBinContent(i))
         return true;
   return false;
}

/// The sum of every cell, flows included: a change in the flows alone is a
/// change of normalisation.
Double_t AllCells(const TH1 &h)
{
   if (h.InheritsFrom(TH2Poly::Class()))
      return h.Integral();
   Double_t sum = 0;
   for (Int_t i = 0; i < h.GetNcells(); ++i)
      sum += h.GetBinContent(i);
   return sum;
}

/// Why the probability tests cannot read this pair; empty when they can.
std::string ProbabilityObstacle(ETest t, const TH1 &ref, const TH1 &cand)
{
   if (ref.InheritsFrom(TH2Poly::Class()) || cand.InheritsFrom(TH2Poly::Class()))
      return "polygon bins";
   // ROOT's Kolmogorov test reads bin contents as counts; a profile's are means.
   if (t == ETest::kKs && (ref.InheritsFrom(TProfile::Class()) || cand.InheritsFrom(TProfile::Class())))
      return "profile: its bins are means, which the Kolmogorov test cannot read as counts";
   const Double_t ir = ref.Integral(), ic = cand.Integral();
   if (!std::isfinite(ir) || !std::isfinite(ic))
      return "NaN or infinite integral";
   if (ir == 0 || ic == 0)
      return "empty";
   if (t == ETest::kChi2)
      for (const TH1 *h : {&ref, &cand})
         for (Int_t i = 0; i < h->GetNcells(); ++i)
            if (InRange(*h, i) && h->GetBinContent(i) < 0)
               return "negative contents";
   return {};
}

// Resets the metric, so that a NaN or a half-finished value does not travel on with the result.
TTestResult Untestable(TTestResult r, const std::string &why)
{
   r.verdict = EVerdict::kUntestable;
   r.metric = 0;
   r.detail = why;
   return r;
}

TTestResult Judge(TTestResult r)
{
   // The negated comparisons make a NaN metric fail. A metric equal to its threshold passes: ks
   // 0.01 against 0.01 is a pass.
   const bool fail = FailsBelow(r.test) ? !(r.metric >= r.threshold) : !(r.metric <= r.threshold);
   r.verdict = fail ? EVerdict::kFail : EVerdict::kPass;
   return r;
}

/// ROOT's chi2 probability with the option each side calls for: "UU" for
/// plain counts, "UW" with the counted side first where one side carries
/// weights, "WW" where both do; profiles as ROOT's TProfile::Chi2Test
/// compares them ("WW": means with their errors).
Double_t Chi2Probability(const TH1 &ref, const TH1 &cand)
{
   if (ref.InheritsFrom(TProfile::Class()) || cand.InheritsFrom(TProfile::Class()))
      return ref.Chi2Test(&cand, "WW");
   const bool wr = CarriesWeights(ref), wc = CarriesWeights(cand);
   if (wr && !wc)
      return cand.Chi2Test(&ref, "UW");
   return ref.Chi2Test(&cand, wr ? "WW" : wc ? "UW" : "UU");
}

} // namespace

const char *TestName(ETest t)
{
   switch (t) {
   case ETest::kKs: return "ks";
   case ETest::kChi2: return "chi2";
   case ETest::kExact: return "exact";
   case ETest::kMaxRel: return "maxrel";
   case ETest::kNorm: return "norm";
   }
   return "";
}

// The inverse of TestName, matching the exact spelling; t is left untouched when the name is
// unknown.
bool TestByName(const std::string &name, ETest &t)
{
   for (ETest c : kAllTests)
      if (name == TestName(c)) {
         t = c;
         return true;
      }
   return false;
}

// For ks and chi2 this is the lowest probability accepted, for the others the largest deviation:
// 0.1 lets a bin change by 10 percent, and 0 for exact allows no differing cell.
Double_t DefaultThreshold(ETest t)
{
   switch (t) {
   case ETest::kKs: return 0.01;
   case ETest::kChi2: return 0.01;
   case ETest::kExact: return 0;
   case ETest::kMaxRel: return 0.1;
   case ETest::kNorm: return 0.05;
   }
   return 0;
}

// ks and chi2 give probabilities, where small means disagreement; the other metrics grow with the
// difference.
bool FailsBelow(ETest t)
{
   return t == ETest::kKs || t == ETest::kChi2;
}

const char *VerdictName(EVerdict v)
{
   switch (v) {
   case EVerdict::kPass: return "pass";
   case EVerdict::kFail: return "fail";
   case EVerdict::kUntestable: return "untestable";
   }
   return "";
}

// Tells how far beyond its threshold a failed test lies, as a ratio: ks 0.001 against 0.01 gives
// 10, maxrel 0.3 against 0.1 gives 3.
Double_t TTestResult::Badness() const
{
   if (verdict != EVerdict::kFail)
      return 0;
   // Finite, so that rows that cannot be compared at all still sort first.
   const Double_t most = std::numeric_limits<Double_t>::max();
   // Comparing with threshold / most keeps a zero or tiny metric from dividing to infinity.
   if (FailsBelow(test))
      return metric > threshold / most ? threshold / metric : most;
   // A zero threshold allows no ratio, so 1 is added instead: 3 differing cells in the exact test
   // give 4.
   const Double_t b = threshold > 0 ? metric / threshold : 1 + metric;
   return std::isfinite(b) ? b : most;
}

bool SameBinning(const TH1 &ref, const TH1 &cand, std::string &why)
{
   if (ref.GetDimension() != cand.GetDimension()) {
      why = TString::Format("%d-D, reference %d-D", cand.GetDimension(), ref.GetDimension()).Data();
      return false;
   }
   if (ref.InheritsFrom(TH2Poly::Class()) != cand.InheritsFrom(TH2Poly::Class())) {
      why = "polygon bins on one side only";
      return false;
   }
   return SameEdges(ref.GetXaxis(), cand.GetXaxis(), "x", why) &&
          (ref.GetDimension() < 2 || SameEdges(ref.GetYaxis(), cand.GetYaxis(), "y", why)) &&
          (ref.GetDimension() < 3 || SameEdges(ref.GetZaxis(), cand.GetZaxis(), "z", why)) &&
          (ref.GetNcells() == cand.GetNcells() || (why = "other number of cells", false)) &&
          SameLabels(ref.GetXaxis(), cand.GetXaxis(), "x", why) &&
          (ref.GetDimension() < 2 || SameLabels(ref.GetYaxis(), cand.GetYaxis(), "y", why)) &&
          (ref.GetDimension() < 3 || SameLabels(ref.GetZaxis(), cand.GetZaxis(), "z", why));
}

TTestResult RunTest(ETest t, const TH1 &ref, const TH1 &cand, Double_t threshold)
{
   TTestResult r;
   r.test = t;
   r.threshold = threshold;
   Int_t firstDiff = -1, nDiff = 0;
   const bool identical = Identical(ref, cand, firstDiff, nDiff);
   // A NaN or infinity on one side only is a change no statistic can weigh:
   // every test fails with it, rather than calling the pair untestable.
   const Int_t odd = identical ? -1 : NonFiniteMismatch(ref, cand);
   if (odd >= 0) {
      const Double_t a = ref.GetBinContent(odd), b = cand.GetBinContent(odd);
      r.metric = std::numeric_limits<Double_t>::quiet_NaN();
      r.verdict = EVerdict::kFail;
      r.detail = std::string(*NonFiniteKind(b) ? NonFiniteKind(b) : Num(b).c_str()) + " in " + CellName(ref, odd) +
                 ", reference " + (*NonFiniteKind(a) ? NonFiniteKind(a) : Num(a).c_str());
      return r;
   }
   switch (t) {
   case ETest::kExact:
      r.metric = nDiff;
      if (!identical) {
         const Double_t ec = cand.GetBinError(firstDiff), er = ref.GetBinError(firstDiff);
         r.detail = "first differing " + CellName(ref, firstDiff) + ": " + Num(cand.GetBinContent(firstDiff)) +
                    " +- " + Num(ec) + ", reference " + Num(ref.GetBinContent(firstDiff)) + " +- " + Num(er);
      }
      return Judge(r);
   case ETest::kNorm: {
      // A profile's bins are means: their sum is no normalisation.
      if (!identical && (ref.InheritsFrom(TProfile::Class()) || cand.InheritsFrom(TProfile::Class())))
         return Untestable(r, "profile: its bins are means, whose sum is no normalisation");
      const Double_t ir = AllCells(ref), ic = AllCells(cand);
      if (!std::isfinite(ir) || !std::isfinite(ic))
         return identical ? Judge(r) : Untestable(r, "NaN or infinite integral");
      r.metric = ir != 0 ? std::fabs(ic - ir) / std::fabs(ir) : (ic == 0 ? 0 : kInf);
      r.detail = "integral " + Num(ic) + ", reference " + Num(ir);
      return Judge(r);
   }
   case ETest::kMaxRel: {
      Int_t worst = -1;
      for (Int_t i = 0; i < ref.GetNcells(); ++i) {
         if (!InRange(ref, i))
            continue;
         const Double_t a = ref.GetBinContent(i), b = cand.GetBinContent(i);
         if (!std::isfinite(a) || !std::isfinite(b)) {
            if (a == b || (std::isnan(a) && std::isnan(b)))
               continue;
            return Untestable(r, "NaN or infinite contents in " + CellName(ref, i));
         }
         const Double_t d = a != 0 ? std::fabs(b - a) / std::fabs(a) : (b == 0 ? 0 : kInf);
         if (worst < 0 || d > r.metric) {
            r.metric = d;
            worst = i;
         }
      }
      if (worst >= 0 && r.metric > 0)
         r.detail = "largest in " + CellName(ref, worst) + ": " + Num(cand.GetBinContent(worst)) + ", reference " +
                    Num(ref.GetBinContent(worst));
      return Judge(r);
   }
   case ETest::kKs:
   case ETest::kChi2: {
      if (identical) {
         // The same contents agree whatever they hold (ROOT's tests give 1
         // for them, up to its rounding, where they can be run at all).
         r.metric = 1;
         r.detail = "identical contents";
         return Judge(r);
      }
      const std::string obstacle = ProbabilityObstacle(t, ref, cand);
      if (!obstacle.empty())
         return Untestable(r, obstacle);
      TQuietRoot quiet;
      if (t == ETest::kKs) {
         r.metric = cand.KolmogorovTest(&ref);
      } else {
         r.metric = Chi2Probability(ref, cand);
      }
      if (quiet.Complained())
         return Untestable(r, "ROOT: " + quiet.First());
      if (!std::isfinite(r.metric))
         return Untestable(r, "no finite probability");
      return Judge(r);
   }
   }
   return r;
}

} // namespace CompareRunsLib
