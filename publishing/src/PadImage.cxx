#include "../inc/PadImage.h"

#include "../../common/inc/BatchPainting.h"

#include "TCanvas.h"
#include "TError.h"
#include "TImage.h"
#include "TROOT.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace DrawListLib {

namespace {

struct PadPlace {
   TVirtualPad *pad;
   Double_t xlow, ylow, xup, yup;
};

} // namespace

std::unique_ptr<TImage> PaintPadImage(TVirtualPad *pad, UInt_t w, UInt_t h)
{
   TCanvas *c = pad ? pad->GetCanvas() : nullptr;
   if (!c)
      return nullptr;
   // ROOT places a resized pad by the current pad's canvas size (TPad::ResizePad
   // reads gPad's): that is this canvas while it is painted, whichever other
   // canvas was current before.
   TVirtualPad *current = gPad;
   gPad = c;
   if (c->GetWw() != w || c->GetWh() != h)
      c->SetCanvasSize(w, h);
   // Off screen, the picture of a pad is drawn at the pad's place in the
   // canvas; make the pad and its mothers fill the canvas while it is painted.
   std::vector<PadPlace> moved;
   for (TVirtualPad *p = pad; p && p != c; p = p->GetMother()) {
      PadPlace place{p, 0, 0, 0, 0};
      p->GetPadPar(place.xlow, place.ylow, place.xup, place.yup);
      moved.push_back(place);
      if (p->GetMother() == p)
         break;
   }
   for (auto it = moved.rbegin(); it != moved.rend(); ++it)
      it->pad->SetPad(0., 0., 1., 1.);

   auto restore = [&] {
      for (auto it = moved.rbegin(); it != moved.rend(); ++it)
         it->pad->SetPad(it->xlow, it->ylow, it->xup, it->yup);
      gPad = current;
   };
   std::unique_ptr<TImage> img(TImage::Create());
   try {
      if (img) {
         TBatchPainting offScreen;
         img->FromPad(pad);
         if (img->GetWidth() != w || img->GetHeight() != h)
            img.reset();
      }
   } catch (...) {
      // A primitive that throws while painted leaves the pads where they were.
      restore();
      throw;
   }
   restore();
   return img;
}

bool EncodePng(TImage *img, std::string &png)
{
   png.clear();
   if (!img)
      return false;
   char *buffer = nullptr;
   int size = 0;
   img->GetImageBuffer(&buffer, &size, TImage::kPng);
   if (buffer && size > 0)
      png.assign(buffer, size_t(size));
   std::free(buffer);
   return !png.empty();
}

bool PaintPadPng(TVirtualPad *pad, UInt_t w, UInt_t h, std::string &png)
{
   png.clear();
   if (!pad || !pad->GetCanvas())
      return false;
   std::unique_ptr<TImage> img = PaintPadImage(pad, w, h);
   // The caller says what stands in its place.
   return EncodePng(img.get(), png);
}

TCanvasRestorer::TCanvasRestorer(TCanvas *c)
   : fCanvas(c), fWw(c->GetWw()), fWh(c->GetWh()), fPad(gPad), fBatch(gROOT->IsBatch())
{
   gROOT->SetBatch(kTRUE);
}

TCanvasRestorer::~TCanvasRestorer()
{
   if (fCanvas->GetWw() != fWw || fCanvas->GetWh() != fWh)
      fCanvas->SetCanvasSize(fWw, fWh);
   gROOT->SetBatch(fBatch);
   if (fPad)
      fPad->cd();
   else
      gPad = nullptr;
}

} // namespace DrawListLib
