// The ratio view of a comparison pad: its y range is set by the bins that
// hold enough entries in both files, never by a tail bin of one or two, and
// a line marks a ratio of 1. Read back from the JSON the page draws.
#include "harness/TestHarness.h"

#include "../comparison/inc/RatioView.h"

#include "TBufferJSON.h"
#include "TCanvas.h"
#include "TH1F.h"
#include "TH2F.h"
#include "THStack.h"
#include "TLegend.h"
#include "TLine.h"
#include "TRandom3.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace dltest;

namespace {

/// A pad as DrawFList leaves it: the files' histograms in a stack, under a legend.
TCanvas *OverlayPad(TH1 *a, TH1 *b)
{
   TCanvas *c = new TCanvas("ratio_pad", "ratio_pad", 400, 300);
   THStack *stack = new THStack(a->GetName(), a->GetTitle());
   stack->Add(a);
   stack->Add(b);
   TLegend *legend = new TLegend(0.6, 0.1, 0.9, 0.3);
   legend->AddEntry(a, "run1", "l");
   legend->AddEntry(b, "run2", "l");
   c->GetListOfPrimitives()->Add(stack);
   c->GetListOfPrimitives()->Add(legend);
   return c;
}

/// Two runs of one Gaussian, 20000 entries each; `edit` then changes the second.
std::pair<TH1 *, TH1 *> Runs(const char *name, const std::function<void(TH1 *)> &edit)
{
   TRandom3 rnd(11);
   TH1 *a = new TH1F(TString(name) + "_a", "x", 50, -5, 5);
   TH1 *b = new TH1F(TString(name) + "_b", "x", 50, -5, 5);
   a->SetDirectory(nullptr);
   b->SetDirectory(nullptr);
   for (int i = 0; i < 20000; ++i) {
      a->Fill(rnd.Gaus());
      b->Fill(rnd.Gaus());
   }
   edit(b);
   return {a, b};
}

/// The ratio view as the page gets it, and the y range it sets (-1111: none,
/// JSROOT chooses), read from the JSON since THStack keeps it to itself.
struct TRatioView {
   std::unique_ptr<THStack> stack;
   double low = -1111, high = -1111;
};

/// The stack's own field: its last one of that name, after those of its histograms.
double Field(const std::string &json, const char *name)
{
   const std::string key = std::string("\"") + name + "\":";
   const size_t at = json.rfind(key);
   return at == std::string::npos ? NAN : std::atof(json.c_str() + at + key.size());
}

TRatioView ReadRatio(TH1 *a, TH1 *b)
{
   std::unique_ptr<TCanvas> pad(OverlayPad(a, b));
   const std::string json = DrawListLib::RatioJson(pad.get());
   TRatioView view;
   if (json.empty())
      return view;
   view.stack = TBufferJSON::FromJSON<THStack>(json);
   view.low = Field(json, "fMinimum");
   view.high = Field(json, "fMaximum");
   return view;
}

/// The line at 1 across the whole x axis, among the first ratio's functions.
bool HasLineAtOne(THStack *s)
{
   TH1 *first = static_cast<TH1 *>(s->GetHists()->First());
   TIter next(first->GetListOfFunctions());
   while (TObject *o = next())
      if (TLine *l = dynamic_cast<TLine *>(o))
         return l->GetY1() == 1 && l->GetY2() == 1 && l->GetX1() == first->GetXaxis()->GetXmin() &&
                l->GetX2() == first->GetXaxis()->GetXmax();
   return false;
}

} // namespace

void test_ratio_view()
{
   // The range: min and max of the ratios of well-filled bins, with 1 inside.
   struct TCase {
      const char *what;
      std::function<void(TH1 *)> edit;
      bool ranged;      ///< a range is set at all
      double low, high; ///< the ratio range the view must hold
      double atMost;    ///< the range's top stays below this
   };
   const TCase cases[] = {
      // A tail bin of the second run holds 60 times the first's single entry or so.
      {"tail bin", [](TH1 *b) { b->SetBinContent(50, 60); }, true, 0.8, 1.25, 2},
      // Ratios 1.3 in the core, 5 or more entries each: the core sets it, not the noise.
      {"shifted core", [](TH1 *b) { for (int i = 23; i <= 28; ++i) b->SetBinContent(i, 1.3 * b->GetBinContent(i)); },
       true, 0.8, 1.3, 2},
      // Every ratio below 1: 1 stays in view.
      {"all lower", [](TH1 *b) { b->Scale(0.5); b->ResetStats(); }, true, 0.5, 1, 1.5},
   };
   for (const TCase &c : cases) {
      auto runs = Runs(c.what, c.edit);
      auto v = ReadRatio(runs.first, runs.second);
      THStack *s = v.stack.get();
      EXPECT_TRUE(s != nullptr);
      if (!s)
         continue;
      const double lo = v.low, hi = v.high;
      const bool ok = c.ranged && lo >= 0 && lo <= c.low && hi >= c.high && hi < c.atMost && lo < 1 && hi > 1;
      if (!ok)
         printf("  %s: range %g to %g\n", c.what, lo, hi);
      EXPECT_TRUE(ok);
      EXPECT_TRUE(HasLineAtOne(s));
   }

   // A few entries a bin everywhere: no range is set (JSROOT's own then), the line stays.
   {
      TH1 *a = new TH1F("sparse_a", "x", 50, 0, 1), *b = new TH1F("sparse_b", "x", 50, 0, 1);
      a->SetDirectory(nullptr);
      b->SetDirectory(nullptr);
      for (int i = 1; i <= 50; ++i) {
         a->SetBinContent(i, 3);
         b->SetBinContent(i, i % 7 + 1);
      }
      auto v = ReadRatio(a, b);
      EXPECT_TRUE(v.stack && v.high == -1111 && v.low == -1111 && HasLineAtOne(v.stack.get()));
   }

   // 2-D maps: a ratio map, with neither a line nor a y range of its own.
   {
      TH2 *a = new TH2F("map_a", "m", 10, 0, 1, 10, 0, 1), *b = new TH2F("map_b", "m", 10, 0, 1, 10, 0, 1);
      a->SetDirectory(nullptr);
      b->SetDirectory(nullptr);
      for (int i = 1; i <= 10; ++i)
         for (int j = 1; j <= 10; ++j) {
            a->SetBinContent(i, j, 100);
            b->SetBinContent(i, j, 110);
         }
      a->Sumw2();
      b->Sumw2();
      auto v = ReadRatio(a, b);
      TH1 *first = v.stack ? static_cast<TH1 *>(v.stack->GetHists()->First()) : nullptr;
      EXPECT_TRUE(first && first->GetListOfFunctions()->GetSize() == 0 && v.high == -1111);
   }
   Finish("test_ratio_view");
}
