// What a caller adds to the pages PublishPage publishes. The publisher's
// call is fixed (canvas, sizes, folder, zoom widget); a caller that has more
// to show per pad or per page installs a TPublishExtras for the duration of
// that call (TPublishExtrasScope). The publisher asks it for each pad and
// for the page, writes what it is given (escaped), and tells it when the
// page is in place. It computes nothing of its own from these extras.
#ifndef DRAWLIST_PUBLISHEXTRAS_H
#define DRAWLIST_PUBLISHEXTRAS_H

#include "Rtypes.h"
#include "TString.h"

#include <string>
#include <vector>

class TObject;
class TVirtualPad;

namespace DrawListLib {

/// One row of a caption's file table: a file's histogram tested against the
/// first file's. `verdict` empty: the probabilities are shown; otherwise the
/// verdict ("reference", "other binning", ...) stands in their place.
/// One test of a caption row: its name, its value as shown, and whether it fails.
struct TTestCell {
   TString name, value;
   Bool_t failed = kFALSE;
};

struct TFileRow {
   TString label, histogram;
   /// Shown when `tests` is given (a comparison of runs): the row of the
   /// reference is marked, and each row has its mean, RMS, integral, the
   /// scale factor to the reference's integral and one cell per test, in
   /// place of the two probabilities.
   Bool_t reference = kFALSE;
   Double_t mean = 0, rms = 0, integral = 0, scale = 0;
   std::vector<TTestCell> tests;
   const TObject *object = nullptr; ///< the pad's histogram this row describes, so its other rows name the file too
   Double_t entries = 0;
   TString verdict;
   Double_t ks = 0, chi2 = 0;
   Bool_t ksLow = kFALSE, chi2Low = kFALSE; ///< shown flagged
};

struct TPadExtras {
   TString picture;                ///< given by the publisher: the pad's picture, relative to the folder
   std::vector<TFileRow> files; ///< the caption's file table; empty: none
   std::string ratioJson;          ///< ROOT JSON drawn as the pad's ratio view; empty: none
   TString ratioOption;            ///< JSROOT draw option of the ratio view
   TString ratioCoarser;           ///< what the ratio view merged to stay small; empty: every bin
   Bool_t failing = kFALSE;        ///< the pad is marked on the canvas, and kept by its "only failing" switch
};

/// A link of a page to a page beside it ("previous", "next"): its text and
/// its address relative to the folder.
struct TPageLink {
   TString label, href;
};

struct TPageExtras {
   std::vector<TPageLink> links; ///< shown under the page's name, in order; empty: none
   TString badge;     ///< short text shown with the page and in the index; empty: none
   Int_t weight = 0;  ///< the index can put pages of higher weight first
   TString summary;   ///< relative link to a folder-wide page the index points to; empty: none
   /// A script the page runs after its own, which can add to the live
   /// drawings through window.drawListLive; its text, read by the caller
   /// from its own assets. Empty: none.
   std::string script;
};

class TPublishExtras {
public:
   virtual ~TPublishExtras() {}
   /// Extras of the pad shown on the page as pad `number`.
   virtual void ForPad(TVirtualPad * /*pad*/, Int_t /*number*/, TPadExtras & /*extras*/) {}
   /// Extras of the page, asked after every pad.
   virtual void ForPage(TVirtualPad * /*canvas*/, TPageExtras & /*extras*/) {}
   /// The page `page` (a file name) and its files are in place in `folder`
   /// (ending in "/"); called before the folder's index is rebuilt.
   virtual void Published(const TString & /*folder*/, const TString & /*page*/) {}
};

/// The extras installed now, or null.
TPublishExtras *CurrentPublishExtras();

/// Installs `extras` while it lives, and puts back what was installed before.
class TPublishExtrasScope {
public:
   explicit TPublishExtrasScope(TPublishExtras *extras);
   ~TPublishExtrasScope();
   TPublishExtrasScope(const TPublishExtrasScope &) = delete;
   TPublishExtrasScope &operator=(const TPublishExtrasScope &) = delete;

private:
   TPublishExtras *fPrevious;
};

} // namespace DrawListLib

#endif
