// What the library adds to a published page from its comparison pads: the
// caption's file table, the ratio view, the page's "k of n differ" badge,
// and, once the page is in place, its comparison record and compare.html.
// Installed around the publisher's call (CanvasPublisher.cxx).
#ifndef DRAWLIST_COMPARISONEXTRAS_H
#define DRAWLIST_COMPARISONEXTRAS_H

#include "ComparisonSummary.h"

#include "../../publishing/inc/PublishExtras.h"

namespace DrawListLib {

class TComparisonExtras : public DrawListLib::TPublishExtras {
public:
   void ForPad(TVirtualPad *pad, Int_t number, DrawListLib::TPadExtras &extras) override;
   void ForPage(TVirtualPad *canvas, DrawListLib::TPageExtras &extras) override;
   void Published(const TString &folder, const TString &page) override;

   /// The comparison pads seen so far, with the numbers the page gives them.
   const TPageComparisons &Results() const { return fPage; }

private:
   TPageComparisons fPage;
};

/// "k of n differ": flagged pads of all comparison pads.
TString DifferBadge(const TPageComparisons &page);

} // namespace DrawListLib

#endif
