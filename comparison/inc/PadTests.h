// The comparison results of a DrawFList pad: for each file's histogram of the
// pad (the histograms of its stack, or of its legend where no stack takes
// them, labelled by the legend), the comparison core's verdict against the
// first file's (PairComparison.h), on the histograms as stored: copies taken
// before DrawFList scaled them (StoredHistograms.h). The shape tests by
// default, as the pads show shapes. Read and computed on the side: no object
// of the pad changes, nothing is printed.
#ifndef DRAWLIST_PADTESTS_H
#define DRAWLIST_PADTESTS_H

#include "PairComparison.h"

#include "Rtypes.h"
#include "TString.h"

#include <string>
#include <vector>

class TH1;
class TVirtualPad;

namespace DrawListLib {

/// Probabilities below this flag a histogram as differing from the first file's.
constexpr Double_t kLowProbability = 0.01;

/// A probability of a test that could not run on a tested pair (ks of a
/// profile): NaN, recorded as "nan", shown as "not testable".
constexpr Double_t kNotRun = __builtin_nan("");

/// One file's histogram of a comparison pad.
struct TFileComparison {
   /// kNotTestable: a pair the tests cannot read (polygon bins, a test ROOT
   /// warned about, a profile for ks), never flagged; kFailed: a change no
   /// probability weighs (a NaN or infinite bin on one side), flagged, as a
   /// pair of other binning or labels is.
   enum EState { kReference, kTested, kOtherBinning, kEmpty, kNotTestable, kFailed };
   TString label;      ///< the legend's label of the file
   TString histogram;  ///< the histogram's name
   const TH1 *object = nullptr; ///< the pad's histogram itself (not owned)
   Double_t entries = 0;
   EState state = kReference;
   Double_t ks = 0, chi2 = 0; ///< the probabilities, when tested; kNotRun for a test that could not run
   std::string reason;        ///< why, for other binning, failed and not testable (not recorded)

   bool KsLow() const { return state == kTested && ks < kLowProbability; }
   bool Chi2Low() const { return state == kTested && chi2 < kLowProbability; }
   bool Flagged() const { return KsLow() || Chi2Low() || state == kFailed || state == kOtherBinning; }
};

/// One comparison pad: the first file's histogram is the reference.
struct TPadComparison {
   Int_t pad = 0;   ///< the pad's number on its page
   TString name;    ///< what the pad compares (its stack's name)
   TString picture; ///< the pad's published picture, relative to the page's folder; empty: none
   std::vector<TFileComparison> files;

   bool Flagged() const;
   /// The lowest probability of the pad; -1 with a failed file or one of
   /// other binning, which sort first; 2 when nothing was tested, so that
   /// such pads sort after every tested one.
   Double_t Worst() const;
};

/// The tests the pads of DrawFList run: ks and chi2 (CompareRunsLib::ShapeTests).
const std::vector<CompareRunsLib::TTestSpec> &PadTests();

/// One file's state from the core's verdict on its pair.
TFileComparison FileComparisonOf(const CompareRunsLib::TPairResult &r);

/// What DrawFList compares in pad `pad`: each file's histogram of the pad's
/// name, in file order, with its label, also those its paint guards leave
/// out of the drawing (a NaN bin on one side is a failed pair, not a pad of
/// one file). Forgotten when the pad or a histogram is deleted.
void NoteOverlay(TVirtualPad *pad, const std::vector<TH1 *> &hists, const std::vector<TString> &labels);

/// Fills `out` from a pad that overlays one histogram per file under a legend
/// (in a stack, or drawn plainly as 3-D ones are), or of which NoteOverlay
/// was told; false for any other pad. `out.pad` is left to the caller.
bool ComparePad(TVirtualPad *pad, TPadComparison &out);

/// The histograms a pad overlays, one per file in file-index order, with
/// their legend's labels; false for a pad that overlays nothing under a legend.
/// `stackName`: the pad's stack's name, empty without one.
bool OverlaidHistograms(TVirtualPad *pad, std::vector<TH1 *> &hists, std::vector<TString> &labels,
                        TString *stackName = nullptr);

} // namespace DrawListLib

#endif
