// DrawList's grid, per-pad drawing, fit overlays, legends and bad input.
#include "harness/TestHarness.h"

#include "../plotting/inc/CanvasGrid.h"

#include "TDirectory.h"
#include "TF1.h"
#include "TFile.h"
#include "TH1F.h"
#include "TH2F.h"
#include "TKey.h"
#include "TLegend.h"
#include "TLegendEntry.h"
#include "TPaveStats.h"

#include <cmath>
#include <cstdio>

using namespace dltest;

static TH1F *Filled(const char *name, int entries = 3)
{
   TH1F *h = new TH1F(name, name, 10, 0, 1);
   for (int i = 0; i < entries; ++i)
      h->Fill(0.05 + 0.1 * i);
   return h;
}

static TH2F *Filled2(const char *name)
{
   TH2F *h = new TH2F(name, name, 10, -0.5, 0.5, 20, -1, 1);
   h->Fill(0.1, 0.2);
   return h;
}

static TLegend *PadLegend(TVirtualPad *pad)
{
   TIter next(pad->GetListOfPrimitives());
   while (TObject *obj = next())
      if (obj->InheritsFrom(TLegend::Class()))
         return static_cast<TLegend *>(obj);
   return nullptr;
}

static std::vector<std::string> LegendLabels(TLegend *leg)
{
   std::vector<std::string> labels;
   TIter next(leg->GetListOfPrimitives());
   while (TObject *obj = next())
      labels.push_back(static_cast<TLegendEntry *>(obj)->GetLabel());
   return labels;
}

static TF1 *FitFunction(const char *name, double p0, double e0)
{
   TF1 *f = new TF1(name, "pol1", 0, 1);
   f->SetParameters(p0, 0.5);
   f->SetParError(0, e0);
   return f;
}

static int Canvases()
{
   return gROOT->GetListOfCanvases()->GetSize();
}

static void GridCases()
{
   // The computed grid for NF histograms, and the grid line.
   struct GridCase {
      int nf, nx, ny, gx, gy;
   };
   for (GridCase g : {GridCase{1, 0, 0, 1, 1}, GridCase{3, 0, 0, 3, 1}, GridCase{5, 0, 0, 3, 2},
                      GridCase{10, 0, 5, 4, 3}, GridCase{13, 0, 0, 5, 3}, GridCase{16, 0, 0, 4, 4},
                      GridCase{26, 0, 0, 6, 5}, GridCase{50, 7, 0, 8, 7}, GridCase{3, 7, 2, 7, 2},
                      GridCase{5, -1, 0, 3, 2}, GridCase{2, 0, -4, 2, 1}}) {
      TDirectory *dir = gROOT->mkdir(Form("grid%d_%d", g.nf, g.nx));
      dir->cd();
      for (int i = 0; i < g.nf; ++i)
         Filled(Form("g_%02d", i));
      std::string out = Capture([&] { DrawList("^g_", Form("%d_%d", g.nf, g.nx), g.nx, g.ny, 0, 0, 0, 0, 9, kFALSE); });
      EXPECT_TEXT(out, Form("no. of histograms %d nx x ny %d x %d\n", g.nf, g.gx, g.gy));
      TCanvas *c = FindCanvas(Form("g_%d_%d", g.nf, g.nx));
      EXPECT_EQ(PadCount(c), g.gx * g.gy);
      // Histogram i sits in pad i+1.
      std::vector<TH1 *> hists = PadHistograms(c);
      for (int i = 0; i < g.nf && i < (int)hists.size(); ++i)
         EXPECT_TRUE(hists[i] && std::string(hists[i]->GetName()) == Form("g_%02d", i));
      gROOT->cd();
   }

   // A fixed grid that is too small: the rest stays undrawn, with a warning.
   TDirectory *dir = gROOT->mkdir("small");
   dir->cd();
   for (int i = 0; i < 5; ++i)
      Filled(Form("s_%d", i));
   std::string out = Capture([] { DrawList("^s_", "", 2, 1, 0, 0, 0, 0, 9, kFALSE); });
   EXPECT_TEXT(out, "no. of histograms 5 nx x ny 2 x 1\n"
                    "Warning in <DrawList>: 3 histograms left undrawn: the 2 x 1 grid has no pad for them\n");
   TCanvas *c = FindCanvas("s_");
   EXPECT_EQ(PadCount(c), 2);
   // Nothing was drawn on the canvas itself instead of a pad.
   int onCanvas = 0;
   TIter next(c->GetListOfPrimitives());
   while (TObject *obj = next())
      onCanvas += obj->InheritsFrom(TH1::Class());
   EXPECT_EQ(onCanvas, 0);

   // Grids given whole are used unchanged, however many pads a side, and
   // histogram i sits in pad i+1. Every pad has a margin of 0.01 as long as
   // ROOT's Divide makes all pads with it (up to 50 a side); from 51 a side,
   // where it would make none, a quarter of the cell, so each pad keeps half.
   // 50 x 51 is only divided: a pad of 50 a side has no width left to paint in.
   for (auto g : {std::pair<int, int>{101, 1}, {40, 30}, {1, 120}, {26, 26}, {40, 1}, {50, 51}}) {
      const TString ctitle = Form("w%d_%d", g.first, g.second);
      const bool paint = g.first < 50;
      if (paint) {
         out = Capture([&] { DrawList("^s_", ctitle, g.first, g.second, 0, 0, 0, 0, 9, kFALSE); });
         EXPECT_TEXT(out, Form("no. of histograms 5 nx x ny %d x %d\n", g.first, g.second));
      } else {
         DrawListLib::MakeGridCanvas("s_" + ctitle, g.first, g.second);
      }
      c = FindCanvas("s_" + ctitle);
      EXPECT_EQ(PadCount(c), g.first * g.second);
      const double mx = g.first > 50 ? 0.25 / g.first : 0.01, my = g.second > 50 ? 0.25 / g.second : 0.01;
      int placed = 0;
      for (int i = 1; c && c->GetPad(i); ++i) {
         TVirtualPad *pad = c->GetPad(i);
         const int ix = (i - 1) % g.first, iy = (i - 1) / g.first;
         placed += std::fabs(pad->GetAbsXlowNDC() - (double(ix) / g.first + mx)) < 1e-6 &&
                   std::fabs(pad->GetAbsWNDC() - (1. / g.first - 2 * mx)) < 1e-6 &&
                   std::fabs(pad->GetAbsYlowNDC() + pad->GetAbsHNDC() - (1 - double(iy) / g.second - my)) < 1e-6 &&
                   std::fabs(pad->GetAbsHNDC() - (1. / g.second - 2 * my)) < 1e-6;
      }
      EXPECT_EQ(placed, g.first * g.second);
      std::vector<TH1 *> hists = PadHistograms(c);
      for (int i = 0; paint && i < 5; ++i)
         EXPECT_TRUE(i < (int)hists.size() && hists[i] && std::string(hists[i]->GetName()) == Form("s_%d", i));
   }

   // Grids that make no sense: the grid line, an Error, no canvas.
   struct BadGrid {
      int nx, ny;
      const char *why;
   };
   int before = Canvases();
   for (BadGrid g : {BadGrid{-1, 2, "has a negative size"}, BadGrid{3, -2, "has a negative size"},
                     BadGrid{100001, 1, "has more than 100000 pads"}, BadGrid{400, 400, "has more than 100000 pads"},
                     BadGrid{2147483647, 2, "has more than 100000 pads"}}) {
      out = Capture([&] { DrawList("^s_", "bad", g.nx, g.ny, 0, 0, 0, 0, 9, kFALSE); });
      EXPECT_TEXT(out, Form("no. of histograms 5 nx x ny %d x %d\nError in <DrawList>: the grid %d x %d %s: nothing drawn\n",
                            g.nx, g.ny, g.nx, g.ny, g.why));
   }
   EXPECT_EQ(Canvases(), before);
   gROOT->cd();

   // A computed grid is never refused: 1100 histograms on 34 x 33 pads.
   dir = gROOT->mkdir("big");
   dir->cd();
   for (int i = 0; i < 1100; ++i)
      Filled(Form("big_%04d", i));
   out = Capture([] { DrawList("^big_", "", 0, 0, 0, 0, 0, 0, 9, kFALSE); });
   EXPECT_TEXT(out, "no. of histograms 1100 nx x ny 34 x 33\n");
   std::vector<TH1 *> hists = PadHistograms(FindCanvas("big_"));
   EXPECT_EQ(hists.size(), size_t(34 * 33));
   int inOrder = 0;
   for (int i = 0; i < 1100 && i < (int)hists.size(); ++i)
      inOrder += hists[i] && std::string(hists[i]->GetName()) == Form("big_%04d", i);
   EXPECT_EQ(inOrder, 1100);
   gROOT->cd();
}

static void DrawingCases()
{
   TDirectory *dir = gROOT->mkdir("drawing");
   dir->cd();
   TH1F *h1 = Filled("d_one");
   h1->SetMarkerColor(7);
   TH2F *h2 = Filled2("d_two");
   TH2F *h2s = Filled2("d_slices");
   // The stored fit of d_one: three functions, the statistics box and another object.
   TH1F *fit = Filled("d_one_1");
   fit->GetListOfFunctions()->Add(FitFunction("f1", 1.23456, 0.01));
   TPaveStats *stats = new TPaveStats(0.7, 0.7, 0.9, 0.9, "brNDC");
   stats->SetName("stats");
   fit->GetListOfFunctions()->Add(stats);
   fit->GetListOfFunctions()->Add(FitFunction("f2", -2.5, 0.125));
   fit->GetListOfFunctions()->Add(new TNamed("note", "not a function"));
   fit->GetListOfFunctions()->Add(FitFunction("f3", 1e3, 2));
   // The stored fit of d_two has no functions at all.
   TH1F *fit2 = Filled("d_two_1");
   // d_slices has an overlay that is not a histogram.
   (new TNamed("d_slices_1", "not a histogram"))->SetBit(0);
   dir->Append(new TNamed("d_slices_1", "not a histogram"));

   // color 0 leaves colours alone; y range only for 2-D and only when ymax > ymin.
   Capture([] { DrawList("^d_(one|two|slices)$", "a", 0, 0, 0, 0, -0.4, 0.6, 9, kFALSE); });
   EXPECT_EQ(h1->GetMarkerColor(), 7);
   TAxis expectedAxis(20, -1, 1);
   expectedAxis.SetRangeUser(-0.4, 0.6);
   EXPECT_EQ(h2->GetYaxis()->GetFirst(), expectedAxis.GetFirst());
   EXPECT_EQ(h2->GetYaxis()->GetLast(), expectedAxis.GetLast());
   EXPECT_TRUE(h2->GetYaxis()->GetFirst() > 1 && h2->GetYaxis()->GetLast() < 20);
   EXPECT_EQ(h1->GetXaxis()->GetFirst(), 1);
   TCanvas *c = FindCanvas("d_(one|two|slices)$a");
   EXPECT_TRUE(c != nullptr);
   if (c) {
      // Pad 1: d_one with its overlay and a legend of the three functions, in list order.
      TVirtualPad *p1 = c->GetPad(1);
      EXPECT_TRUE(p1->GetListOfPrimitives()->FindObject(fit) != nullptr);
      TLegend *leg = PadLegend(p1);
      EXPECT_TRUE(leg != nullptr);
      if (leg) {
         std::vector<std::string> labels = LegendLabels(leg);
         std::vector<std::string> expected = {"DV = (   1.23456 +/-    0.01000) cm/mksec",
                                              "DV = (  -2.50000 +/-    0.12500) cm/mksec",
                                              "DV = (1000.00000 +/-    2.00000) cm/mksec"};
         EXPECT_EQ(labels.size(), expected.size());
         for (size_t i = 0; i < std::min(labels.size(), expected.size()); ++i)
            EXPECT_TEXT(labels[i], expected[i]);
         EXPECT_EQ(leg->GetX1NDC(), 0.1);
         EXPECT_EQ(leg->GetY1NDC(), 0.1);
         EXPECT_EQ(leg->GetX2NDC(), 0.55);
         EXPECT_EQ(leg->GetY2NDC(), 0.25);
      }
      // Pad 2: the 2-D map with its function-less overlay: an empty legend, drawn.
      TVirtualPad *p2 = c->GetPad(2);
      EXPECT_TRUE(p2->GetListOfPrimitives()->FindObject(fit2) != nullptr);
      EXPECT_TRUE(PadLegend(p2) && PadLegend(p2)->GetListOfPrimitives()->GetSize() == 0);
      EXPECT_TEXT(DrawOptionOf(p2, h2), "colz");
      EXPECT_TEXT(DrawOptionOf(p2, fit2), "same");
      // Pad 3: an overlay that is not a histogram is not drawn, and no legend.
      TVirtualPad *p3 = c->GetPad(3);
      EXPECT_TRUE(PadLegend(p3) == nullptr);
      EXPECT_TRUE(p3->GetListOfPrimitives()->FindObject("d_slices_1") == nullptr);
      // The pad switch.
      EXPECT_EQ(p1->GetLogz(), 1);
   }

   // The slope label belongs to the exact pattern "^SL"; a colour applies to all.
   TH1F *sl = Filled("SLa");
   TH1F *slfit = Filled("SLa_1");
   slfit->GetListOfFunctions()->Add(FitFunction("fsl", 3.14159, 0.5));
   Capture([] { DrawList("^SL", "", 0, 0, 4, 0, 0, 0, 9, kFALSE); });
   EXPECT_EQ(sl->GetMarkerColor(), 4);
   TLegend *leg = c ? PadLegend(FindCanvas("SL")->GetPad(1)) : nullptr;
   EXPECT_TRUE(leg && LegendLabels(leg).size() == 1 && LegendLabels(leg)[0] == "SL = (   3.14 +/-    0.50) x 10^-3");
   Capture([] { DrawList("^SL.*", "", 0, 0, 0, 0, 0, 0, 9, kFALSE); });
   leg = PadLegend(FindCanvas("SL")->GetPad(1));
   EXPECT_TRUE(leg && LegendLabels(leg).size() == 1 && LegendLabels(leg)[0] == "DV = (   3.14159 +/-    0.50000) cm/mksec");

   // Equal ymin and ymax leave the y axis alone; iSlices=0 keeps 2-D maps as maps.
   TH2F *h2b = Filled2("e_two");
   Capture([] { DrawList("^e_two", "", 0, 0, 0, 0, 0.3, 0.3, 9, kFALSE); });
   EXPECT_EQ(h2b->GetYaxis()->GetFirst(), 1);
   EXPECT_EQ(h2b->GetYaxis()->GetLast(), 20);
   (void)h2s;

   // An overlay deleted after its legend was drawn (FitSlicesY of the same
   // name does that): the legend forgets its functions, repainting is safe.
   TCanvas *cd = FindCanvas("d_(one|two|slices)$a");
   TLegend *legOne = cd ? PadLegend(cd->GetPad(1)) : nullptr;
   delete fit;
   if (cd && legOne) {
      cd->Modified();
      cd->GetPad(1)->Modified();
      cd->Update();
      TIter nextEntry(legOne->GetListOfPrimitives());
      while (TObject *e = nextEntry())
         EXPECT_TRUE(static_cast<TLegendEntry *>(e)->GetObject() == nullptr);
   }
   gROOT->cd();
}

static void BadInputCases()
{
   // A key whose object cannot be read is passed over; the others are drawn.
   {
      TFile f("bad.root", "RECREATE");
      TH1F h("k_bad", "t", 100, 0, 1);
      for (int i = 0; i < 1000; ++i)
         h.Fill(i / 1000.);
      h.Write();
      Filled("k_good")->Write();
      f.Close();
   }
   Long64_t seek;
   int nbytes;
   {
      TFile f("bad.root");
      TKey *k = f.GetKey("k_bad");
      seek = k->GetSeekKey() + k->GetKeylen();
      nbytes = k->GetNbytes() - k->GetKeylen();
   }
   FILE *fp = fopen("bad.root", "r+b");
   fseek(fp, seek + 9, SEEK_SET);
   for (int i = 0; i < nbytes - 9; ++i)
      fputc(0x55, fp);
   fclose(fp);
   TFile *f = TFile::Open("bad.root");
   std::string out = Capture([] { DrawList("^k_", "", 0, 0, 0, 0, 0, 0, 9, kFALSE); });
   EXPECT_TRUE(Contains(out, "no. of histograms 1 nx x ny 1 x 1\n"));
   std::vector<TH1 *> hists = PadHistograms(FindCanvas("k_"));
   EXPECT_TRUE(hists.size() == 1 && hists[0] && std::string(hists[0]->GetName()) == "k_good");
   f->Close();

   // A current directory that is a zombie file: it has no keys to read; the
   // call is silent and makes no canvas, or draws what its memory holds.
   { std::ofstream("garbage.root") << "not a ROOT file"; }
   int before = Canvases();
   TFile *z = nullptr;
   out = Capture([&] { z = new TFile("garbage.root"); });
   EXPECT_TRUE(z && z->IsZombie());
   z->cd();
   out = Capture([] { DrawList("*", "zombie", 0, 0, 0, 0, 0, 0, 9, kFALSE); });
   EXPECT_TEXT(out, "");
   EXPECT_EQ(Canvases(), before);
   Filled("z_mem");
   out = Capture([] { DrawList("^z_", "", 0, 0, 0, 0, 0, 0, 9, kFALSE); });
   EXPECT_TEXT(out, "no. of histograms 1 nx x ny 1 x 1\n");
   EXPECT_TRUE(gDirectory == z);
   before = Canvases();
   gROOT->cd();

   // Objects that are not histograms under matching names are passed over.
   TDirectory *dir = gROOT->mkdir("objects");
   dir->cd();
   dir->Append(new TNamed("n_named", "t"));
   dir->Append(new TF1("n_func", "x", 0, 1));
   out = Capture([] { DrawList("^n_", "", 0, 0, 0, 0, 0, 0, 9, kFALSE); });
   EXPECT_TEXT(out, "");
   EXPECT_EQ(Canvases(), before);

   // Names and titles with HTML and shell special characters are drawn like any other.
   const char *odd = "x<b>&\"'$(rm -rf .);|`";
   TH1F *h = Filled(odd);
   h->SetTitle("<script>alert(1)</script>");
   out = Capture([&] { DrawList("^x<b>", "", 0, 0, 0, 0, 0, 0, 9, kFALSE); });
   EXPECT_TEXT(out, "no. of histograms 1 nx x ny 1 x 1\n");
   EXPECT_TRUE(FindCanvas("x<b>") != nullptr);
   gROOT->cd();
}

void test_drawlist()
{
   GridCases();
   DrawingCases();
   BadInputCases();
   Finish("test_drawlist");
}
