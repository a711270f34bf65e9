// The session's off-screen paintings go through a batch backend of its own
// (TBatchPainting). Painted with it or by ROOT alone, a canvas of every kind
// of primitive gives the same pictures and the same objects, and ROOT's own
// backend is in place again afterwards, with the state the painting left.
#include "harness/TestHarness.h"
#include "../common/inc/BatchPainting.h"
#include "../publishing/inc/PadImage.h"

#include "TBufferJSON.h"
#include "TCanvas.h"
#include "TF1.h"
#include "TGraphErrors.h"
#include "TH1D.h"
#include "TH2D.h"
#include "TH3D.h"
#include "TImage.h"
#include "TLatex.h"
#include "TLegend.h"
#include "TRandom3.h"
#include "TROOT.h"
#include "TStyle.h"
#include "TVirtualX.h"

#include <memory>

using namespace dltest;

namespace {

/// A canvas of the kinds the procedures paint: colour maps on linear and
/// logarithmic z scales, a fitted histogram with its statistics box, a graph,
/// a 3-D histogram, a legend and text.
TCanvas *Build()
{
   TRandom3 rnd(7);
   TCanvas *c = new TCanvas("painted", "painted", 900, 600);
   c->Divide(3, 2);
   TH2D *map = new TH2D("map", "map;x;y", 120, -3, 3, 80, -3, 3);
   TH2D *sparse = new TH2D("sparse", "sparse", 40, 0, 1, 40, 0, 1);
   TH1D *h = new TH1D("h", "h", 60, -4, 4);
   TH3D *box = new TH3D("box", "box", 8, 0, 1, 8, 0, 1, 8, 0, 1);
   for (int i = 0; i < 20000; ++i) {
      map->Fill(rnd.Gaus(), rnd.Gaus(0, 1.5));
      h->Fill(rnd.Gaus());
      if (i % 40 == 0)
         sparse->Fill(rnd.Rndm(), rnd.Rndm(), rnd.Exp(10));
      if (i % 10 == 0)
         box->Fill(rnd.Rndm(), rnd.Rndm(), rnd.Rndm());
   }
   h->SetFillColor(kOrange);
   // A stored curve, as a fit leaves it (a fit itself would vary with what
   // the minimiser did before).
   TF1 *f = new TF1("gaus", "gaus", -4, 4);
   f->SetParameters(1300, 0, 1);
   h->GetListOfFunctions()->Add(f);
   TGraphErrors *g = new TGraphErrors(5);
   for (int i = 0; i < 5; ++i) {
      g->SetPoint(i, i, i * i);
      g->SetPointError(i, 0.1, 0.5 + i);
   }
   g->SetMarkerStyle(21);
   c->cd(1);
   map->Draw("colz");
   c->cd(2);
   gPad->SetLogz();
   sparse->Draw("colz");
   c->cd(3);
   h->Draw();
   TLegend *leg = new TLegend(0.1, 0.7, 0.4, 0.9);
   leg->AddEntry(h, "a #gamma line", "lpf");
   leg->Draw();
   c->cd(4);
   g->Draw("ap");
   c->cd(5);
   box->Draw("box");
   c->cd(6);
   TLatex *t = new TLatex(0.2, 0.5, "#sigma_{z} = 1.5 mm");
   t->Draw();
   c->cd();
   return c;
}

/// The canvas after one update, as ROOT's objects, and its picture.
struct TPainted {
   std::string json, png;
};

TPainted Paint(bool ours)
{
   TCanvas *c = Build();
   {
      std::unique_ptr<DrawListLib::TBatchPainting> offScreen(ours ? new DrawListLib::TBatchPainting : nullptr);
      c->Update();
   }
   TPainted p;
   p.json = TBufferJSON::ToJSON(c).Data();
   {
      std::unique_ptr<DrawListLib::TBatchPainting> offScreen(ours ? new DrawListLib::TBatchPainting : nullptr);
      std::unique_ptr<TImage> img(TImage::Create());
      img->FromPad(c);
      DrawListLib::EncodePng(img.get(), p.png);
   }
   delete c;
   for (const char *name : {"map", "sparse", "h", "box"})
      delete gROOT->FindObject(name);
   return p;
}

void SameAsRootAlone()
{
   // What ROOT does once per session (fonts, palettes, classes) is done first.
   Paint(false);
   const TPainted root = Paint(false), ours = Paint(true), again = Paint(false);
   // ROOT alone paints the same twice, so a difference below is the backend's.
   EXPECT_TRUE(root.json == again.json && root.png == again.png);
   EXPECT_TRUE(!root.png.empty() && root.png == ours.png);
   EXPECT_TRUE(Contains(root.json, "TPaletteAxis") && Contains(root.json, "TPaveStats"));
   EXPECT_TRUE(root.json == ours.json);
   EXPECT_TRUE(gVirtualX == gGXBatch);
}

void StandsInForBatchOnly()
{
   TVirtualX *batch = gGXBatch;
   {
      DrawListLib::TBatchPainting offScreen;
      TVirtualX *x = gVirtualX;
      // What ROOT's code may ask of its backend is answered as the batch one would.
      EXPECT_TRUE(x != batch);
      EXPECT_TRUE(x->IsA() == TVirtualX::Class());
      EXPECT_TEXT(x->GetName(), "Batch");
      EXPECT_TRUE(x->InheritsFrom("TVirtualX") && x->InheritsFrom("TAttFill") && x->InheritsFrom(TNamed::Class()));
      EXPECT_TRUE(!x->InheritsFrom("TGCocoa") && !x->InheritsFrom("TGX11"));
      {
         // A painting inside another keeps the outer one's backend.
         DrawListLib::TBatchPainting inner;
         EXPECT_TRUE(gVirtualX == x);
      }
      EXPECT_TRUE(gVirtualX == x);
      // Attributes set meanwhile are ROOT's backend's afterwards.
      static_cast<TAttFill *>(x)->TAttFill::SetFillColor(kMagenta);
      static_cast<TAttText *>(x)->TAttText::SetTextSize(0.07f);
   }
   EXPECT_TRUE(gVirtualX == batch);
   EXPECT_EQ(int(batch->GetFillColor()), int(kMagenta));
   EXPECT_TRUE(batch->GetTextSize() == 0.07f);

   // Another backend (a window system's) is left as it is.
   TVirtualX other("Other", "not the batch backend");
   gVirtualX = &other;
   {
      DrawListLib::TBatchPainting offScreen;
      EXPECT_TRUE(gVirtualX == &other);
   }
   EXPECT_TRUE(gVirtualX == &other);
   gVirtualX = batch;
}

} // namespace

void test_batch_painting()
{
   SameAsRootAlone();
   StandsInForBatchOnly();
   Finish("test_batch_painting");
}
