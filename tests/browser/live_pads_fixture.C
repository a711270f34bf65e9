// Publishes two canvases for the live-pad check and writes, into
// expected.json, what ROOT itself says of every object their captions describe:
//   - "live_[a-c]" by DrawList: a 1-D histogram whose stored fit overlay
//     carries two functions, a 2-D histogram of 100 x 200 bins, and a 1-D
//     histogram with markup in its title and a fit of its own;
//   - "cmp" built by hand the way DrawFList draws and published by the
//     library's publisher: per pad, one histogram of the same name from each
//     of three files, scaled to the first, a stack drawn "nostack", stacked
//     statistics boxes and a legend of the files' folders. Pad 1's third file
//     differs on purpose (probabilities below 0.01);
//   - "real_" by DrawFList itself over the same three files.
#include "../harness/JsonText.h"

#include "TCanvas.h"
#include "../../external/QtRootGui/inc/TQtCanvas2Html.h"
#include "TF1.h"
#include "TFile.h"
#include "TH1F.h"
#include "TH2F.h"
#include "THStack.h"
#include "TLegend.h"
#include "TPaveStats.h"
#include "TRandom3.h"
#include "TSystem.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "../../macros/DrawList.h"
namespace DrawListLib {
TString FileStem(const char *canvasName);
}
namespace DrawListLib {
void PublishCanvas(TCanvas *c);
}

using dltest::Num;
using dltest::Quoted;

namespace {

/// Fixed as ROOT's fitters take it: the limits TF1::FixParameter sets.
bool IsFixed(TF1 *f, int i)
{
   double lower = 0, upper = 0;
   f->GetParLimits(i, lower, upper);
   return lower * upper != 0 && lower >= upper;
}

/// ROOT's own numbers for a histogram and the fits it carries.
std::string Describe(TH1 *h)
{
   std::ostringstream s;
   s << "{\"name\":" << Quoted(h->GetName()) << ",\"title\":" << Quoted(h->GetTitle()) << ",\"entries\":"
     << Num(h->GetEntries()) << ",\"nbinsx\":" << h->GetNbinsX() << ",\"mean\":[";
   for (int a = 1; a <= h->GetDimension(); ++a)
      s << (a > 1 ? "," : "") << Num(h->GetMean(a));
   s << "],\"rms\":[";
   for (int a = 1; a <= h->GetDimension(); ++a)
      s << (a > 1 ? "," : "") << Num(h->GetRMS(a));
   s << "],\"fits\":[";
   bool first = true;
   TIter next(h->GetListOfFunctions());
   while (TObject *o = next()) {
      TF1 *f = dynamic_cast<TF1 *>(o);
      if (!f)
         continue;
      s << (first ? "" : ",") << "{\"name\":" << Quoted(f->GetName()) << ",\"prob\":" << Num(f->GetProb())
        << ",\"chi2\":" << Num(f->GetChisquare()) << ",\"ndf\":" << f->GetNDF() << ",\"params\":[";
      for (int i = 0; i < f->GetNpar(); ++i)
         s << (i ? "," : "") << "{\"name\":" << Quoted(f->GetParName(i)) << ",\"value\":" << Num(f->GetParameter(i))
           << ",\"error\":" << Num(f->GetParError(i)) << ",\"fixed\":" << (IsFixed(f, i) ? "true" : "false") << "}";
      s << "]}";
      first = false;
   }
   s << "]}";
   return s.str();
}

/// Sums of squared weights that are not the contents: a side with weights.
bool Weighted(const TH1 *h)
{
   if (!h->GetSumw2N())
      return false;
   for (int i = 0; i < h->GetNcells(); ++i)
      if (h->GetSumw2()->At(i) != h->GetBinContent(i))
         return true;
   return false;
}

/// ROOT's chi2 probability with the option each side calls for: "UU" for
/// counts, "UW" with the counted side first, "WW" for two weighted sides.
double Chi2Of(TH1 *a, TH1 *b)
{
   const bool wa = Weighted(a), wb = Weighted(b);
   if (wa && !wb)
      return b->Chi2Test(a, "UW");
   return a->Chi2Test(b, wa ? "WW" : wb ? "UW" : "UU");
}

TH1F *Gaussian(const char *name, const char *title, int n, double mean, double sigma, TRandom3 &rnd)
{
   TH1F *h = new TH1F(name, title, 50, -5, 5);
   for (int i = 0; i < n; ++i)
      h->Fill(rnd.Gaus(mean, sigma));
   return h;
}

} // namespace

void live_pads_fixture()
{
   TRandom3 rnd(3);
   std::ostringstream json;
   json << "{";

   // --- DrawList's canvas.
   TFile *f = TFile::Open("live.root", "RECREATE");
   TH1F *a = Gaussian("live_a", "shape a", 20000, 0.3, 1.1, rnd);
   TH1F *overlay = Gaussian("live_a_1", "fit of a", 20000, 0.3, 1.1, rnd);
   overlay->Fit(new TF1("live_gaus", "gaus", -5, 5), "Q0");
   overlay->Fit(new TF1("live_narrow", "gaus", -1, 1), "Q0R+");
   TH2F *b = new TH2F("live_b", "map b;x;y", 100, -0.5, 0.5, 200, -1, 1);
   for (int i = 0; i < 30000; ++i)
      b->Fill(rnd.Gaus(0, 0.2), rnd.Gaus(0.1, 0.3));
   TH1F *c = Gaussian("live_c", "<b>shape</b> & \"c\" <script>x</script>", 5000, -0.5, 0.8, rnd);
   // A fixed parameter: the linear fitter gives it an error of 1, the caption calls it fixed.
   TF1 *pol2 = new TF1("live_pol2", "pol2", -5, 5);
   pol2->FixParameter(2, -0.05);
   c->Fit(pol2, "Q0");
   const char *pattern = "^live_[a-c]$";
   DrawList(pattern, "", 0, 0, 0, 0, 0, 0, 9, kTRUE);
   TCanvas *lc = static_cast<TCanvas *>(gROOT->GetListOfCanvases()->Last());
   json << "\"live\":{\"page\":" << Quoted((DrawListLib::FileStem(lc->GetName()) + ".html").Data()) << ",\"pads\":[";
   json << "{\"number\":1,\"main\":" << Describe(a) << ",\"hists\":[" << Describe(a) << "," << Describe(overlay)
        << "]},";
   json << "{\"number\":2,\"main\":" << Describe(b) << ",\"hists\":[" << Describe(b) << "]},";
   json << "{\"number\":3,\"fixedFit\":true,\"main\":" << Describe(c) << ",\"hists\":[" << Describe(c) << "]}";
   json << "]},";

   // --- A multi-file comparison, drawn as DrawFList draws it.
   const char *folders[3] = {"runs/first", "runs/second", "runs/third"};
   std::vector<TFile *> files;
   for (const char *folder : folders) {
      gSystem->mkdir(folder, kTRUE);
      files.push_back(TFile::Open(Form("%s/cmp.root", folder), "RECREATE"));
   }
   const char *names[2] = {"cmp_width", "cmp_shift"};
   TCanvas *cc = new TCanvas("cmp", "cmp", 900, 600);
   cc->Divide(2, 1);
   json << "\"cmp\":{\"page\":" << Quoted((DrawListLib::FileStem("cmp") + ".html").Data()) << ",\"pads\":[";
   for (int p = 0; p < 2; ++p) {
      std::vector<TH1 *> hs;
      for (int l = 0; l < 3; ++l) {
         files[l]->cd();
         // Pad 2: the same shape in all files. Pad 1: the third file is shifted.
         const double shift = (p == 0 && l == 2) ? 0.6 : 0.;
         hs.push_back(Gaussian(names[p], Form("%s of run %d", names[p], l + 1), 4000 + 1000 * l, shift, 1., rnd));
      }
      cc->cd(p + 1);
      gPad->SetLogz(1);
      TLegend *leg = new TLegend(0.66, 0.1, 0.98, 0.25, "", "brNDC");
      THStack *stack = nullptr;
      double yref = -1;
      for (int l = 0; l < 3; ++l) {
         TH1 *h = hs[l];
         h->SetMarkerStyle(20);
         h->SetMarkerColor(l + 1);
         h->SetLineColor(l + 1);
         const double yMax = h->GetMaximum();
         if (yref < 0)
            yref = yMax;
         if (yMax > 0)
            h->Scale(yref / yMax, "");
         h->Draw("");
         cc->Update();
         leg->AddEntry(h, gSystem->DirName(files[l]->GetName()), "lpf");
         if (TPaveStats *st = static_cast<TPaveStats *>(h->GetListOfFunctions()->FindObject("stats"))) {
            st->SetX1NDC(0.72);
            st->SetX2NDC(0.98);
            st->SetY1NDC(0.98 - (l + 1) * 0.25);
            st->SetY2NDC(0.98 - l * 0.25);
         }
         if (!stack)
            stack = new THStack(h->GetName(), h->GetTitle());
         stack->Add(h, "");
      }
      stack->Draw("nostack");
      leg->Draw("");
      json << (p ? "," : "") << "{\"number\":" << p + 1 << ",\"main\":" << Describe(hs[0]) << ",\"files\":[";
      for (int l = 0; l < 3; ++l) {
         json << (l ? "," : "") << "{\"label\":" << Quoted(gSystem->DirName(files[l]->GetName()))
              << ",\"hist\":" << Describe(hs[l]);
         // Scaled here by hand, not by DrawFList: the tests read them as
         // drawn, a scaled side weighted for chi2 (the first, unscaled, counts).
         const Int_t level = gErrorIgnoreLevel;
         gErrorIgnoreLevel = kWarning; // the tests' notes on sparse bins
         if (l > 0)
            json << ",\"ks\":" << Num(hs[l]->KolmogorovTest(hs[0])) << ",\"chi2\":" << Num(Chi2Of(hs[0], hs[l]));
         gErrorIgnoreLevel = level;
         json << "}";
      }
      json << "]}";
   }
   json << "]},";
   cc->Update();
   // Through the library's publisher, which adds the comparison of the files.
   DrawListLib::PublishCanvas(cc);

   // --- DrawFList's own drawing of the same three files.
   const char *realNames[2] = {"real_width", "real_shift"};
   for (int l = 0; l < 3; ++l) {
      files[l]->cd();
      for (int p = 0; p < 2; ++p)
         Gaussian(realNames[p], realNames[p], 3000 + 500 * l, (p == 1 && l == 1) ? 0.5 : 0., 1., rnd);
   }
   // As stored: DrawFList tests these, not the histograms it scales.
   std::vector<std::vector<TH1 *>> stored(2);
   for (int p = 0; p < 2; ++p)
      for (int l = 0; l < 3; ++l) {
         TH1 *c = static_cast<TH1 *>(files[l]->Get(realNames[p])->Clone());
         c->SetDirectory(nullptr);
         stored[p].push_back(c);
      }
   DrawFList("^real_", "", 0, 0);
   json << "\"real\":{\"page\":" << Quoted((DrawListLib::FileStem("real_") + ".html").Data()) << ",\"pads\":[";
   for (int p = 0; p < 2; ++p) {
      std::vector<TH1 *> hs;
      for (int l = 0; l < 3; ++l)
         hs.push_back(static_cast<TH1 *>(files[l]->Get(realNames[p])));
      json << (p ? "," : "") << "{\"number\":" << p + 1 << ",\"main\":" << Describe(hs[0]) << ",\"files\":[";
      for (int l = 0; l < 3; ++l) {
         json << (l ? "," : "") << "{\"label\":" << Quoted(gSystem->DirName(files[l]->GetName()))
              << ",\"hist\":" << Describe(hs[l]);
         const Int_t level = gErrorIgnoreLevel;
         gErrorIgnoreLevel = kWarning;
         if (l > 0)
            json << ",\"ks\":" << Num(stored[p][l]->KolmogorovTest(stored[p][0]))
                 << ",\"chi2\":" << Num(Chi2Of(stored[p][0], stored[p][l]));
         gErrorIgnoreLevel = level;
         json << "}";
      }
      json << "]}";
   }
   json << "]}}";
   std::ofstream("expected.json") << json.str() << "\n";
   f->cd();
}
