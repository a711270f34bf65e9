// The comparison results of a DrawFList pad: for each file's histogram of the
// pad (the histograms of its stack, or of its legend where no stack takes
// them, labelled by the legend), ROOT's
// Kolmogorov and chi2 probabilities against the first file's histogram. Read
// and computed on the side: no object of the pad changes, nothing is printed.
#ifndef DRAWLIST_PADCOMPARISON_H
#define DRAWLIST_PADCOMPARISON_H

#include "Rtypes.h"
#include "TString.h"

#include <cstddef>
#include <string>
#include <vector>

class TH1;
class TVirtualPad;

namespace DrawListLib {

/// Probabilities below this flag a histogram as differing from the first file's.
constexpr Double_t kLowProbability = 0.01;

/// One file's histogram of a comparison pad.
struct TFileComparison {
   /// kNotTestable: a kind of histogram the tests cannot read (TH2Poly), or a
   /// test that ROOT warned about; never flagged.
   enum EState { kReference, kTested, kOtherBinning, kEmpty, kNotTestable };
   TString label;      ///< the legend's label of the file
   TString histogram;  ///< the histogram's name
   const TH1 *object = nullptr; ///< the pad's histogram itself (not owned)
   Double_t entries = 0;
   EState state = kReference;
   Double_t ks = 0, chi2 = 0; ///< the probabilities, when tested

   bool KsLow() const { return state == kTested && ks < kLowProbability; }
   bool Chi2Low() const { return state == kTested && chi2 < kLowProbability; }
   bool Flagged() const { return KsLow() || Chi2Low(); }
};

/// One comparison pad: the first file's histogram is the reference.
struct TPadComparison {
   Int_t pad = 0;   ///< the pad's number on its page
   TString name;    ///< what the pad compares (its stack's name)
   TString picture; ///< the pad's published picture, relative to the page's folder; empty: none
   std::vector<TFileComparison> files;

   bool Flagged() const;
   /// The lowest probability of the pad; 2 when nothing was tested, so that
   /// such pads sort after every tested one.
   Double_t Worst() const;
};

/// Fills `out` from a pad that overlays one histogram per file under a legend
/// (in a stack, or drawn plainly as 3-D ones are); false for any other pad. `out.pad` is left to the caller.
bool ComparePad(TVirtualPad *pad, TPadComparison &out);

/// The ratio view of a comparison pad: a THStack, to be drawn "nostack", of
/// each later file's histogram divided by the first file's (both as the pad
/// shows them, scaled), with the errors of both, as ROOT JSON. Empty when no
/// histogram can be divided by the first (other binning, one file only).
/// A 1-D view's y range comes from the bins both files fill well, and a line
/// marks a ratio of 1. Longer than `maxBytes`, or of more than kLiveCells
/// bins (no bound for 0), the histograms' bins are merged alike before
/// dividing, and `coarser` says how.
std::string RatioJson(TVirtualPad *pad, size_t maxBytes = 0, TString *coarser = nullptr);

} // namespace DrawListLib

#endif
