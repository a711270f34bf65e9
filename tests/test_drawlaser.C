// DrawLaser: its selection, its record form, its labels, and publishing.
#include "harness/TestHarness.h"
#include "harness/PageFiles.h"
#include "harness/SliceFixtures.h"
#include "../fitting/inc/ParameterRecord.h"

#include "TF1.h"
#include "TH1F.h"
#include "TLegend.h"

using namespace dltest;

static std::string LegendLabel(TVirtualPad *pad)
{
   TIter next(pad->GetListOfPrimitives());
   while (TObject *o = next())
      if (TLegend *leg = dynamic_cast<TLegend *>(o))
         if (leg->GetListOfPrimitives()->GetSize() > 0)
            return static_cast<TLegendEntry *>(leg->GetListOfPrimitives()->First())->GetLabel();
   return "";
}

void test_drawlaser()
{
   gROOT->cd();
   // Parameter 0 goes to the nearest integer, halves to the even one.
   struct Case {
      double p0;
      const char *field;
   };
   for (const Case &k : {Case{2.5, "         2"}, Case{3.5, "         4"}, Case{-2.5, "        -2"}}) {
      const double params[20] = {k.p0, 1., -0.25};
      EXPECT_TEXT(DrawListLib::FormatDrawLaserRecord("SLx_1", "Tcheb", params, 3, 1e-9).Data(),
                  std::string("{\"SLx_1\",\"Tcheb\",") + k.field + ",   1.00000,  -0.25000,   0.00000,   0.00000},\n");
   }

   // Slices: no name tag, one function name, NparMax + 1 fields of "%10.5f".
   gSystem->Unlink("Tcheb.out");
   KnownSlices("SLa_Innerp4");  // has "_": never selected
   KnownSlices("SLknown");
   std::string out = Capture([] { DrawLaser("^SL", "", 0, 0, 0, 2, -0.4, 0.6, 7); });
   EXPECT_TRUE(Contains(out, "no. of histograms 1 nx x ny 1 x 1\n"));
   EXPECT_TRUE(Contains(out, "Fit SLknown_1 with Tcheb\n") && Contains(out, "Fit SLknown_2 with Tcheb\n"));
   EXPECT_TRUE(!Contains(out, "SLa_Innerp4"));
   EXPECT_TEXT(RootErrors(out), "");
   TF1 *fm = LastFit("SLknown_1", "Tcheb");
   TF1 *fw = LastFit("SLknown_2", "Tcheb");
   EXPECT_TRUE(fm && fw);
   if (fm && fw) {
      const std::string file = ReadFile("Tcheb.out");
      EXPECT_TEXT(file, DrawLaserRecord("SLknown_1", fm, 7) + DrawLaserRecord("SLknown_2", fw, 7));
      EXPECT_TRUE(file.rfind("{\"SLknown_1\",\"Tcheb\",         2,   0.09", 0) == 0);
   }
   EXPECT_TRUE(FileExists("SL.html") && FileExists(ShownFile("SL", "canvas.png"))); // published

   // Labels: "SL = ..." for exactly "^SL", the DV form in cm/#mus otherwise.
   TH1F *h = new TH1F("SLd", "", 10, 0, 1);
   h->Fill(0.5);
   TH1F *fit = new TH1F("SLd_1", "", 10, 0, 1);
   for (int i = 1; i <= 10; i++) {
      fit->SetBinContent(i, 3);
      fit->SetBinError(i, 0.5);
   }
   fit->Fit("pol0", "Q0");
   gSystem->Unlink("Tcheb.out");
   EXPECT_TEXT(RootErrors(Capture([] { DrawLaser("^SLd", "", 0, 0, 0, 0, 0, 0, 7); })), "");
   TF1 *pol0 = fit->GetFunction("pol0");
   EXPECT_TEXT(LegendLabel(FindCanvas("SLd")->GetPad(1)),
               Form("DV = (%10.5f +/- %10.5f) cm/#mus", pol0->GetParameter(0), pol0->GetParError(0)));
   delete gROOT->FindObject("SLknown");
   EXPECT_TEXT(RootErrors(Capture([] { DrawLaser("^SL"); })), "");
   TCanvas *c = FindCanvas("SL");
   std::string label;
   for (int i = 1; c && c->GetPad(i); i++)
      if (!LegendLabel(c->GetPad(i)).empty())
         label = LegendLabel(c->GetPad(i));
   EXPECT_TEXT(label, Form("SL = (%7.2f +/- %7.2f) x 10^-3", pol0->GetParameter(0), pol0->GetParError(0)));
   EXPECT_TRUE(!FileExists("Tcheb.out")); // iSlices 0: no record
   Finish("test_drawlaser");
}
