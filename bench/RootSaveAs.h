// The floor the publishing benchmarks measure against: ROOT's own pictures of
// a canvas and of each of its pads, at the publisher's size.
#ifndef DRAWLIST_BENCH_ROOTSAVEAS_H
#define DRAWLIST_BENCH_ROOTSAVEAS_H

#include "TCanvas.h"
#include "TString.h"

/// ROOT alone: the canvas at 900 x 600, then each pad drawn alone at 900 x 600.
inline void SaveWithRoot(TCanvas *c)
{
   UInt_t w = c->GetWw(), h = c->GetWh();
   c->SetCanvasSize(900, 600);
   c->SaveAs("root_canvas.png");
   c->SetCanvasSize(w, h);
   for (int i = 1; c->GetPad(i); ++i) {
      TCanvas tmp("bench_tmp", "bench_tmp", 900, 600);
      tmp.cd();
      c->GetPad(i)->DrawClone();
      tmp.SaveAs(Form("root_pad%d.png", i));
   }
}

#endif
