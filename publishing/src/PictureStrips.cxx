/*
 * Cuts a canvas picture into horizontal strips that can be painted apart and joined again.
 * PadRowStarts finds the pixel rows where pads begin, StripBounds groups them, and PaintStrip
 * paints the canvas with the pads near one strip. Rows count downwards from the picture's top, and
 * each strip's image keeps the full size, so its rows already sit at their final place.
 */
#include "../inc/PictureStrips.h"

#include "../inc/PadImage.h"

#include "TCanvas.h"
#include "TImage.h"
#include "TList.h"
#include "TVirtualPad.h"

#include <algorithm>

namespace DrawListLib {

std::vector<int> PadRowStarts(TCanvas *c, unsigned int height)
{
   std::vector<int> starts;
   TIter next(c->GetListOfPrimitives());
   while (TObject *obj = next())
      if (obj->InheritsFrom(TVirtualPad::Class())) {
         TVirtualPad *p = static_cast<TVirtualPad *>(obj);
         starts.push_back(int((1. - p->GetAbsYlowNDC() - p->GetAbsHNDC()) * height + 0.5));
      }
   std::sort(starts.begin(), starts.end());
   starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
   return starts;
}

std::vector<std::pair<int, int>> StripBounds(const std::vector<int> &rows, unsigned int height, int workers)
{
   std::vector<std::pair<int, int>> strips;
   // A strip takes at least two row starts and two workers; below two strips the list stays empty.
   // Rows 0, 100, 200, 300 with height 400 and 8 workers give n = 2: strips 0-200 and 200-400.
   const size_t n = std::min(rows.size() / 2, size_t(std::max(workers, 0) / 2));
   if (n < 2)
      return strips;
   for (size_t k = 0; k < n; ++k) {
      const int y0 = k == 0 ? 0 : rows[k * rows.size() / n];
      const int y1 = k + 1 == n ? int(height) : rows[(k + 1) * rows.size() / n];
      strips.emplace_back(y0, y1);
   }
   return strips;
}

std::unique_ptr<TImage> PaintStrip(TCanvas *c, unsigned int w, unsigned int h, int y0, int y1)
{
   TList *prims = c->GetListOfPrimitives();
   std::vector<std::pair<TObject *, TString>> all;
   double reach = 0;
   {
      TObjLink *lnk = prims->FirstLink();
      for (; lnk; lnk = lnk->Next()) {
         all.emplace_back(lnk->GetObject(), lnk->GetOption());
         if (lnk->GetObject()->InheritsFrom(TVirtualPad::Class()))
            reach = std::max(reach, static_cast<TVirtualPad *>(lnk->GetObject())->GetAbsHNDC() * h);
      }
   }
   // Takes the objects off the list without deleting them; `all` keeps their order and options for
   // the refill after painting.
   prims->Clear("nodelete");
   for (const auto &item : all) {
      if (item.first->InheritsFrom(TVirtualPad::Class())) {
         TVirtualPad *p = static_cast<TVirtualPad *>(item.first);
         const double top = (1. - p->GetAbsYlowNDC() - p->GetAbsHNDC()) * h, bottom = top + p->GetAbsHNDC() * h;
         // Pads up to the tallest pad's height away stay in: for strip 0-100 and reach 100, a pad
         // from 200 is kept, one from 300 is left out.
         if (bottom + reach < y0 - 1 || top - reach > y1 + 1)
            continue;
      }
      prims->Add(item.first, item.second);
   }
   std::unique_ptr<TImage> img = PaintPadImage(c, w, h);
   prims->Clear("nodelete");
   for (const auto &item : all)
      prims->Add(item.first, item.second);
   return img;
}

} // namespace DrawListLib
