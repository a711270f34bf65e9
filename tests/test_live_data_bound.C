// A pad's live data stay within their bounds, in bytes and in bins: above
// either, the pad's large histograms are written as copies with merged bins
// (same contents in all), and the caller is told what was merged; within
// both, the data are the pad's exactly. Either way the pad keeps its own objects, in their places, under
// their labels. The same for a comparison pad's ratio view.
#include "harness/TestHarness.h"

#include "../plotting/inc/CoarseCopy.h"
#include "../comparison/inc/RatioView.h"
#include "../publishing/inc/PadJson.h"

#include "TBufferJSON.h"
#include "TCanvas.h"
#include "TH1F.h"
#include "TH2F.h"
#include "THStack.h"
#include "TLegend.h"
#include "TLegendEntry.h"
#include "TRandom3.h"

#include <memory>
#include <vector>

using namespace dltest;

namespace {

TH2F *Map(const char *name, int bins, int entries, int seed)
{
   TRandom3 rnd(seed);
   TH2F *h = new TH2F(name, "map;x;y", bins, 0, 1, bins, 0, 1);
   h->SetDirectory(nullptr);
   for (int i = 0; i < entries; ++i)
      h->Fill(rnd.Rndm(), rnd.Rndm());
   return h;
}

/// A comparison pad of two maps as DrawFList leaves it.
TCanvas *MapPad(const char *name, TH1 *a, TH1 *b)
{
   TCanvas *c = new TCanvas(name, name, 400, 300);
   THStack *stack = new THStack("bound_map", "map");
   stack->Add(a);
   stack->Add(b);
   TLegend *legend = new TLegend(0.6, 0.1, 0.9, 0.3);
   legend->AddEntry(a, "run1.root", "l");
   legend->AddEntry(b, "map", "l"); // a label equal to the title
   c->GetListOfPrimitives()->Add(stack);
   c->GetListOfPrimitives()->Add(legend);
   return c;
}

/// What a pad holds: its objects, its stack's, its legend's, with the labels.
std::vector<TString> Holdings(TVirtualPad *pad)
{
   std::vector<TString> out;
   TIter next(pad->GetListOfPrimitives());
   while (TObject *o = next()) {
      out.push_back(TString::Format("%p", (void *)o));
      if (THStack *s = dynamic_cast<THStack *>(o)) {
         TIter h(s->GetHists());
         while (TObject *x = h())
            out.push_back(TString::Format("stack %p", (void *)x));
      }
      if (TLegend *l = dynamic_cast<TLegend *>(o)) {
         TIter e(l->GetListOfPrimitives());
         while (TObject *x = e())
            out.push_back(TString::Format("entry %p %s", (void *)static_cast<TLegendEntry *>(x)->GetObject(),
                                          static_cast<TLegendEntry *>(x)->GetLabel()));
      }
   }
   return out;
}

/// The stack's histograms as the data give them back.
std::vector<TH1 *> StackOf(const std::string &json)
{
   std::vector<TH1 *> hists;
   TObject *pad = TBufferJSON::ConvertFromJSON(json.c_str());
   TVirtualPad *p = dynamic_cast<TVirtualPad *>(pad);
   if (!p)
      return hists;
   TIter next(p->GetListOfPrimitives());
   while (TObject *o = next())
      if (THStack *s = dynamic_cast<THStack *>(o)) {
         TIter h(s->GetHists());
         while (TObject *x = h())
            hists.push_back(static_cast<TH1 *>(x));
      }
   return hists;
}

} // namespace

void test_live_data_bound()
{
   TH2F *a = Map("bound_a", 600, 900000, 1), *b = Map("bound_b", 600, 900000, 2);
   std::unique_ptr<TCanvas> c(MapPad("bound_pad", a, b));
   const std::vector<TString> before = Holdings(c.get());
   const std::string whole = DrawListLib::PadJson(c.get(), 0);
   const size_t bound = whole.size() / 3; // the whole data are three times too large

   TString note;
   const std::string live = DrawListLib::PadJson(c.get(), bound, &note);
   EXPECT_TRUE(live.size() <= bound && whole.size() > bound);
   EXPECT_TRUE(note.Contains("of the 600 x 600 merged into one"));
   // The pad is as it was: its own objects in their places, under their labels.
   EXPECT_TRUE(Holdings(c.get()) == before);
   EXPECT_TRUE(a->GetNbinsX() == 600 && b->GetNbinsY() == 600);
   // Merged bins, the same contents in all, each map merged alike.
   const std::vector<TH1 *> read = StackOf(live);
   EXPECT_EQ(read.size(), size_t(2));
   if (read.size() == 2) {
      EXPECT_TRUE(read[0]->GetNbinsX() < 600 && read[0]->GetNbinsX() * read[0]->GetNbinsY() * 3 <= 600 * 600);
      EXPECT_TRUE(read[0]->GetNbinsX() == read[1]->GetNbinsX() && read[0]->GetNbinsY() == read[1]->GetNbinsY());
      EXPECT_TRUE(std::abs(read[0]->Integral() - a->Integral()) < 1e-6 * a->Integral());
      EXPECT_TRUE(std::abs(read[1]->Integral() - b->Integral()) < 1e-6 * b->Integral());
   }

   // Within the bound in bytes, still merged: more bins than a browser draws quickly.
   TString byBins;
   const std::string binned = DrawListLib::PadJson(c.get(), whole.size() * 2, &byBins);
   const std::vector<TH1 *> fewer = StackOf(binned);
   EXPECT_TRUE(byBins.Length() && fewer.size() == 2 && fewer[0]->GetNcells() + fewer[1]->GetNcells() <= DrawListLib::kLiveCells);

   // Within both bounds the data are the pad's exactly, and nothing is said.
   // (A canvas's first JSON also carries ROOT's list of colours: the second is compared.)
   std::unique_ptr<TCanvas> small(MapPad("small_pad", Map("small_a", 150, 20000, 3), Map("small_b", 150, 20000, 4)));
   DrawListLib::PadJson(small.get(), 0);
   const std::string again = DrawListLib::PadJson(small.get(), 0);
   TString none = "x";
   EXPECT_TRUE(DrawListLib::PadJson(small.get(), again.size(), &none) == again && none.IsNull());

   // The ratio view: bounded the same way, the histograms merged before they are divided.
   const std::string ratioWhole = DrawListLib::RatioJson(c.get());
   TString ratioNote;
   const std::string ratio = DrawListLib::RatioJson(c.get(), ratioWhole.size() / 3, &ratioNote);
   EXPECT_TRUE(!ratio.empty() && ratio.size() <= ratioWhole.size() / 3 && ratioNote.Contains("merged into one"));
   std::unique_ptr<THStack> ratios = TBufferJSON::FromJSON<THStack>(ratio);
   TH1 *q = ratios ? static_cast<TH1 *>(ratios->GetHists()->First()) : nullptr;
   EXPECT_TRUE(q && q->GetNbinsX() < 600);
   if (q) {
      // A merged bin's ratio is that of the merged contents.
      const int kx = 600 / q->GetNbinsX(), ky = 600 / q->GetNbinsY();
      const double num = b->Integral(1, kx, 1, ky), den = a->Integral(1, kx, 1, ky);
      EXPECT_TRUE(std::abs(q->GetBinContent(1, 1) - num / den) < 1e-6 * num / den);
   }
   EXPECT_TRUE(Holdings(c.get()) == before);
   Finish("test_live_data_bound");
}
