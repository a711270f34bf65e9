// The HTML page of a published canvas: the canvas picture with one link per
// pad, and for each pad a section, shown when its link is followed (the URL's
// fragment "#pad<N>" targets it), that holds the pad's enlarged picture, its
// caption and a way back. That much is plain HTML and CSS. With scripts on,
// the page's own script adds keys (arrows between pads, Esc back) and, when a
// renderer is given, lets JSROOT draw the enlarged pad from its JSON over the
// picture, and, for a pad with a ratio view, switch to that drawing. Nothing is fetched from elsewhere, links are relative, so the page
// works offline and wherever its folder is copied.
#ifndef DRAWLIST_CANVASPAGE_H
#define DRAWLIST_CANVASPAGE_H

#include "Rtypes.h"
#include "PublishExtras.h"
#include "TString.h"

#include <string>
#include <vector>

namespace DrawListLib {

/// One pad of the page. Texts are plain (escaped by the page writer).
struct TPadView {
   Int_t number = 0;            ///< ROOT's pad number; the page's anchor is "pad<number>"
   Double_t left = 0, top = 0;  ///< the pad's place in the canvas picture, as fractions
   Double_t width = 0, height = 0; ///< of the picture's width and height, from its top left
   TString name, title;         ///< what the pad shows (its first histogram), may be empty
   TString picture;             ///< relative path of the enlarged picture
   TString data;                ///< relative path of the pad's JSON data script, empty for none
   TString captionHtml;         ///< caption under the enlarged pad, HTML already escaped
   Bool_t failing = kFALSE;     ///< marked on the canvas as failing its comparison
   TString ratioData;           ///< relative path of the ratio view's data script, empty for none
   TString ratioOption;         ///< JSROOT draw option of the ratio view
   TString dataCoarser;         ///< what the pad's data merged to stay small (plain text); empty: every bin
   TString ratioCoarser;        ///< the same for the ratio view's data
};

struct TPageContent {
   TString canvasName, canvasTitle;
   TString picture; ///< relative path of the canvas picture
   UInt_t width = 0, height = 0; ///< size of every picture
   TString renderer; ///< relative path of jsroot.min.js; empty: static pictures only
   TString badge;    ///< shown beside the name and read back by the index; empty: none
   Int_t weight = 0; ///< read back by the index, which can put heavier pages first
   TString summary;  ///< relative link to the folder's summary page; empty: none
   std::vector<TPageLink> links; ///< the pages beside this one; empty: none
   std::vector<TPadView> pads;
   std::string script; ///< run after the page's own scripts (a caller's asset and data); empty: none
};

/// How the page names a pad: "pad 3: name — title", plain text.
TString PadCaption(const TPadView &pad);
/// The same as HTML, the title's markup drawn as sub- and superscripts.
TString PadHeadingHtml(const TPadView &pad);

/// The first bytes of every canvas page, by which the index tells the
/// folder's pages from other files without reading further.
const char *CanvasPageStart();

/// The whole page, UTF-8.
std::string MakeCanvasPage(const TPageContent &content);

} // namespace DrawListLib

#endif
