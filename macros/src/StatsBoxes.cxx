#include "../inc/StatsBoxes.h"

#include "TF1.h"
#include "TH1.h"
#include "THistPainter.h"
#include "TList.h"
#include "TStyle.h"

#include <cstdlib>

namespace DrawListLib {

void MakeStatsBox(TH1 *h)
{
   if (!h || h->TestBit(TH1::kNoStats))
      return;
   // A painter of another kind (TVirtualHistPainter::SetPainter) makes its
   // boxes its own way: only ROOT's own is asked.
   TVirtualHistPainter *painter = h->GetPainter();
   if (!painter || !painter->InheritsFrom("THistPainter"))
      return;
   THistPainter *p = static_cast<THistPainter *>(painter);
   // ROOT's painting hands over the first function of the list as the fit.
   TF1 *fit = nullptr;
   TIter next(h->GetListOfFunctions());
   while (TObject *obj = next())
      if (obj->InheritsFrom(TF1::Class())) {
         fit = static_cast<TF1 *>(obj);
         break;
      }
   const Int_t dostat = gStyle->GetOptStat();
   if (h->GetDimension() == 1)
      p->PaintStat(dostat, fit);
   else if (h->GetDimension() == 2)
      p->PaintStat2(dostat, fit);
   else
      p->PaintStat3(dostat, fit);
}

bool StatsBoxesByPainting()
{
   const char *road = std::getenv("DRAWLIST_TEST_STATS_BY_PAINTING");
   return road && *road;
}

} // namespace DrawListLib
