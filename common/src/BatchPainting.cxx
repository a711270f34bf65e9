#include "../inc/BatchPainting.h"

#include "TCanvas.h"
#include "TVirtualX.h"

#include <cstring>

namespace DrawListLib {

namespace {

/// ROOT's batch backend (TVirtualX does nothing), but for the one name the
/// pad painter asks about, answered without looking the class up. Without a
/// ClassDef of its own it is, to ROOT, a TVirtualX like the batch backend.
class TBatchBackend : public TVirtualX {
public:
   TBatchBackend() : TVirtualX("Batch", "ROOT Interface to batch graphics") {}
   Bool_t InheritsFrom(const char *name) const override
   {
      return std::strcmp(name, "TGCocoa") != 0 && TVirtualX::InheritsFrom(name);
   }
   Bool_t InheritsFrom(const TClass *cl) const override { return TVirtualX::InheritsFrom(cl); }
};

/// What a backend keeps between calls: its drawing mode and attributes.
void CopyState(TVirtualX &from, TVirtualX &to)
{
   to.SetDrawMode(from.GetDrawMode());
   static_cast<const TAttLine &>(from).Copy(to);
   static_cast<const TAttFill &>(from).Copy(to);
   static_cast<const TAttText &>(from).Copy(to);
   static_cast<const TAttMarker &>(from).Copy(to);
}

} // namespace

TBatchPainting::TBatchPainting()
{
   // Only ROOT's own batch backend is stood in for: a window system's stays.
   if (!gGXBatch || gVirtualX != gGXBatch)
      return;
   static TBatchBackend backend;
   CopyState(*gGXBatch, backend);
   fSaved = gVirtualX;
   gVirtualX = &backend;
}

TBatchPainting::~TBatchPainting()
{
   if (!fSaved)
      return;
   // ROOT's backend goes on as if it had done the painting itself.
   CopyState(*gVirtualX, *fSaved);
   gVirtualX = fSaved;
}

void UpdateOffScreen(TCanvas *c)
{
   TBatchPainting offScreen;
   c->Update();
}

} // namespace DrawListLib
