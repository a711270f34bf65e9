// DrawList's slice parametrisation: fit loops, console lines, records in
// Tcheb.out byte for byte, the name tag, NparMax bounds and the drawing.
#include "harness/TestHarness.h"
#include "harness/SliceFixtures.h"
#include "../fitting/inc/SliceParametrisation.h"

#include "TF1.h"
#include "TH2F.h"
#include "TLegend.h"
#include "TLegendEntry.h"
#include "TROOT.h"
#include "TRandom3.h"

#include <sstream>

using namespace dltest;

static void FreshRecordFile()
{
   gSystem->Unlink("Tcheb.out");
}

static std::string ProbText(TF1 *f)
{
   std::ostringstream s;
   s << f->GetProb();
   return s.str();
}

static TVirtualPad *Pad1(const char *canvas)
{
   TCanvas *c = FindCanvas(canvas);
   return c ? c->GetPad(1) : nullptr;
}

// Known mean and width, every default of DrawList: the mean takes two terms,
// the width one; both records byte for byte, with the name tag folded in.
static void KnownAnswerWithDefaults()
{
   FreshRecordFile();
   KnownSlices("pad_X_RC_Innerp12");
   std::string out = Capture([] { DrawList(); });
   TF1 *fm = LastFit("pad_X_RC_Innerp12_1", "Tcheb_12_1");
   TF1 *fw = LastFit("pad_X_RC_Innerp12_2", "Tcheb_12_1");
   EXPECT_TRUE(fm && fw);
   if (!fm || !fw)
      return;
   EXPECT_EQ(fm->GetNpar(), 3);
   EXPECT_TRUE(std::abs(fm->GetParameter(1) - 0.1) < 0.002 && std::abs(fm->GetParameter(2) - 0.1) < 0.002);
   EXPECT_EQ(fw->GetNpar(), 2);
   EXPECT_TRUE(std::abs(fw->GetParameter(1) - 0.05) < 0.001);
   const std::string file = ReadFile("Tcheb.out");
   EXPECT_TEXT(file, DrawListRecord("pad_X_RC_Innerp12_1", 12, 1, 2, 8, fm, 9) +
                        DrawListRecord("pad_X_RC_Innerp12_2", 12, 1, 1, 7, fw, 9));
   EXPECT_TRUE(file.rfind("{\"pad_X_RC_Innerp12_1\",\"Tcheb\",12,1, 2,8,    2, 9.9", 0) == 0);
   EXPECT_TRUE(Contains(file, "\n{\"pad_X_RC_Innerp12_2\",\"Tcheb\",12,1, 1,7,    1, 4.9"));
   EXPECT_TRUE(Contains(file, ", 0.00000e+00, 0.00000e+00, 0.00000e+00, 0.00000e+00, 0.00000e+00, 0.00000e+00, 0.00000e+00,"));
   // Console: grid line, then two lines per trial, the mean's two before the width's one.
   std::vector<std::string> lines = FitLines(out);
   std::vector<std::string> expected = {"no. of histograms 1 nx x ny 7 x 2",
                                        "Fit pad_X_RC_Innerp12_1 with Tcheb_12_1", "prob\t0",
                                        "Fit pad_X_RC_Innerp12_1 with Tcheb_12_1", "prob\t" + ProbText(fm),
                                        "Fit pad_X_RC_Innerp12_2 with Tcheb_12_1", "prob\t" + ProbText(fw)};
   EXPECT_EQ(lines.size(), expected.size());
   for (size_t i = 0; i < std::min(lines.size(), expected.size()); i++)
      EXPECT_TEXT(lines[i], expected[i]);
   // The pad: colour map, mean markers 20 and width markers 21 over it.
   TVirtualPad *pad = Pad1("pad_X_RC");
   TH1 *mu = (TH1 *)gDirectory->Get("pad_X_RC_Innerp12_1");
   TH1 *sigma = (TH1 *)gDirectory->Get("pad_X_RC_Innerp12_2");
   EXPECT_TEXT(DrawOptionOf(pad, gDirectory->Get("pad_X_RC_Innerp12")), "colz");
   EXPECT_TEXT(DrawOptionOf(pad, mu), "same");
   EXPECT_TEXT(DrawOptionOf(pad, sigma), "same");
   EXPECT_EQ(mu->GetMarkerStyle(), 20);
   EXPECT_EQ(sigma->GetMarkerStyle(), 21);
   EXPECT_TRUE(std::abs(mu->GetMarkerSize() - 0.4) < 1e-6 && std::abs(sigma->GetMarkerSize() - 0.4) < 1e-6);
   EXPECT_TRUE(((TH1 *)gDirectory->Get("pad_X_RC_Innerp12"))->TestBit(TH1::kNoStats) == kFALSE);
   FindCanvas("pad_X_RC")->SaveAs("known_slices.png");
}

// No trial gets above 0.01: the last trial's function is recorded, the n
// field one above it; parameter fields beyond a function's own are zero;
// a probability below 1e-7 reads 0. NparMax 19 fills all 20 fields.
static void NeverAccepted()
{
   for (int NparMax : {3, 19}) {
      FreshRecordFile();
      TString name = TString::Format("steps%d", NparMax);
      SteppedSlices(name);
      std::string out = Capture([&] { DrawList("^" + name, "", 1, 1, 0, 2, -0.4, 0.6, NparMax, kFALSE); });
      TF1 *fm = LastFit(name + "_1", "Tcheb_0_0");
      TF1 *fw = LastFit(name + "_2", "Tcheb_0_0");
      EXPECT_TRUE(fm && fw);
      if (!fm || !fw)
         continue;
      EXPECT_EQ(fm->GetNpar(), NparMax + 1);
      EXPECT_EQ(fw->GetNpar(), NparMax);
      const std::string file = ReadFile("Tcheb.out");
      EXPECT_TEXT(file, DrawListRecord((name + "_1").Data(), 0, 0, NparMax + 1, 8, fm, NparMax) +
                           DrawListRecord((name + "_2").Data(), 0, 0, NparMax, 7, fw, NparMax));
      std::vector<std::string> rec = Lines(file);
      EXPECT_EQ(rec.size(), size_t(2));
      if (rec.size() == 2) {
         EXPECT_TRUE(Contains(rec[0], FmtInt(",0,0,%2i,8,", NparMax + 1) + FmtInt("%5i,", NparMax)));
         EXPECT_TRUE(Contains(rec[1], FmtInt(",0,0,%2i,7,", NparMax) + FmtInt("%5i,", NparMax - 1)));
         // the width function has one coefficient fewer: its last field is 0, then the probability 0
         const std::string tail = " 0.00000e+00, 0.00000e+00},";
         EXPECT_TRUE(rec[1].size() > tail.size() && rec[1].substr(rec[1].size() - tail.size()) == tail);
      }
      EXPECT_EQ(FitLines(out).size(), size_t(1 + 2 * (NparMax + NparMax - 1)));
   }
}

// NparMax 0: no trial, no record, and no file made. NparMax 1: one mean
// trial; the width gets none and no record. iSlices 1: no width fit, the width
// histogram is drawn all the same.
static void NparMaxAndISlices()
{
   struct Case {
      int NparMax, iSlices;
      size_t fitLines, records;
   };
   const Case cases[] = {{0, 2, 0, 0}, {1, 2, 2, 1}, {-3, 2, 0, 0}, {4, 1, 4, 1}, {4, -1, 4, 1}};
   int serial = 0;
   for (const Case &k : cases) {
      FreshRecordFile();
      TString name = TString::Format("npar%d", ++serial);
      KnownSlices(name);
      std::string out = Capture([&] { DrawList("^" + name, "", 1, 1, 0, k.iSlices, -0.4, 0.6, k.NparMax, kFALSE); });
      // The file is made by the first record: none, no file.
      EXPECT_EQ(FileExists("Tcheb.out"), k.records > 0);
      std::vector<std::string> fit = FitLines(out);
      EXPECT_EQ(fit.size(), k.fitLines + 1);
      std::vector<std::string> rec = Lines(ReadFile("Tcheb.out"));
      EXPECT_EQ(rec.size(), k.records);
      for (const std::string &r : rec)
         EXPECT_TRUE(Contains(r, "{\"" + std::string(name.Data()) + "_1\""));
      if (k.NparMax == 1 && rec.size() == 1) // trial 1 fails: the n field reads 2
         EXPECT_TRUE(Contains(rec[0], ",0,0, 2,8,    1,"));
      TVirtualPad *pad = Pad1(name);
      TH1 *sigma = (TH1 *)gDirectory->Get(name + "_2");
      EXPECT_TRUE(sigma && DrawOptionOf(pad, sigma) == "same" && sigma->GetMarkerStyle() == 21);
   }
}

static void NameTags()
{
   struct Case {
      const char *name;
      int ix, iy;
   };
   const Case cases[] = {{"A_Outerp5_Innerp7x", 7, 1}, {"dv_Outerp13", 13, 2}, {"plain", 0, 0},
                         {"t_Innerpx3", 0, 1},        {"t_innerp4_OUTERP2", 0, 0}, {"t_Outerp", 0, 2}};
   for (const Case &k : cases) {
      DrawListLib::TSliceNameTag tag = DrawListLib::ReadNameTag(k.name);
      EXPECT_TRUE(tag.ix == k.ix && tag.iy == k.iy);
      if (tag.ix != k.ix || tag.iy != k.iy)
         printf("name tag of %s: %d %d\n", k.name, tag.ix, tag.iy);
   }
   // End to end: both tokens, the number after "Innerp".
   FreshRecordFile();
   KnownSlices("tag_Outerp5_Innerp7");
   std::string out = Capture([] { DrawList("^tag_", "", 1, 1, 0, 1, -0.4, 0.6, 2, kFALSE); });
   EXPECT_TRUE(Contains(out, "Fit tag_Outerp5_Innerp7_1 with Tcheb_7_1\n"));
   EXPECT_TRUE(ReadFile("Tcheb.out").rfind("{\"tag_Outerp5_Innerp7_1\",\"Tcheb\",7,1, 2,8,    2,", 0) == 0);
}

// A map's name of any length: fitted and recorded while FitSlicesY can name
// its outputs whole (1999 characters, "_chi2" the longest ending), refused
// beyond with one Error that names it; the map is drawn either way.
static void LongNames()
{
   struct Case {
      int length;
      bool fitted;
   };
   for (const Case &k : {Case{1994, true}, Case{1995, false}, Case{2000, false}, Case{4000, false}}) {
      FreshRecordFile();
      const TString name = "long" + TString('n', k.length - 4);
      KnownSlices(name);
      const std::string out = Capture([&] { DrawList("^long", "", 1, 1, 0, 2, -0.4, 0.6, 3, kFALSE); });
      const std::string refusal = std::string("Error in <DrawList>: the name of ") + TString(name(0, 60)).Data() +
                                  "... (" + std::to_string(k.length) + " characters) is too long";
      const size_t records = Lines(ReadFile("Tcheb.out")).size();
      EXPECT_TEXT(std::to_string(k.length) + ": " + std::to_string(records) + " records, refused " +
                     std::to_string(Contains(out, refusal)) + ", errors " + std::to_string(RootErrors(out).size() > 0),
                  std::to_string(k.length) + ": " + (k.fitted ? "2 records, refused 0, errors 0" : "0 records, refused 1, errors 1"));
      if (k.fitted)
         EXPECT_TRUE(Contains(ReadFile("Tcheb.out"), "{\"" + std::string(name.Data()) + "_1\","));
      TCanvas *c = FindCanvas("long");
      EXPECT_TRUE(c && c->GetPad(1) && c->GetPad(1)->GetListOfPrimitives()->FindObject(name));
      gDirectory->Delete("long*");
   }
}

// Records are appended to what the file holds, never over it nor onto its cut last line.
static void ExistingFileKept()
{
   const std::string before = "{\"old\",\"Tcheb\",0,0, 1,8,    1},\nno newline at the end";
   {
      std::ofstream f("Tcheb.out", std::ios::binary | std::ios::trunc);
      f << before;
   }
   KnownSlices("keep");
   Capture([] { DrawList("^keep", "", 1, 1, 0, 2, -0.4, 0.6, 2, kFALSE); });
   Capture([] { DrawList("^keep", "", 1, 1, 0, 2, -0.4, 0.6, 2, kFALSE); });
   const std::string after = ReadFile("Tcheb.out");
   EXPECT_TRUE(after.rfind(before, 0) == 0);
   // The cut last line is ended first, so every record stands on a line of its own.
   const std::string added = after.substr(before.size());
   EXPECT_TRUE(added.rfind("\n{\"keep_1\",", 0) == 0);
   EXPECT_EQ(Lines(added.substr(1)).size(), size_t(4)); // two calls, two records each
}

// NparMax above 19 would overrun the 20-value buffer: the call fits nothing,
// writes nothing, says so once, and still draws the slices.
static void NparMaxTooLarge()
{
   FreshRecordFile();
   KnownSlices("big_a");
   KnownSlices("big_b");
   std::string out = Capture([] { DrawList("^big_", "", 2, 1, 0, 2, -0.4, 0.6, 20, kFALSE); });
   EXPECT_TRUE(Contains(out, "Error in <DrawList>: NparMax = 20 is above 19"));
   EXPECT_EQ(Lines(out).size(), size_t(2)); // the grid line and the one Error
   EXPECT_TRUE(!FileExists("Tcheb.out"));
   TCanvas *c = FindCanvas("big_");
   EXPECT_TRUE(DrawOptionOf(c->GetPad(2), gDirectory->Get("big_b_1")) == "same");
}

// A record file that cannot be opened: ROOT's Error names it; fits, console
// lines and drawing go on.
static void UnopenableFile()
{
   FreshRecordFile();
   gSystem->mkdir("Tcheb.out");
   KnownSlices("blocked");
   std::string out = Capture([] { DrawList("^blocked", "", 1, 1, 0, 2, -0.4, 0.6, 2, kFALSE); });
   EXPECT_TRUE(Contains(out, "Error in <DrawList>: cannot open Tcheb.out for appending: the record of blocked_1 is lost"));
   EXPECT_TRUE(Contains(out, "Error in <DrawList>: cannot open Tcheb.out for appending: the record of blocked_2 is lost"));
   EXPECT_TRUE(Contains(out, "Fit blocked_2 with Tcheb_0_0\n"));
   EXPECT_TRUE(DrawOptionOf(Pad1("blocked"), gDirectory->Get("blocked_1")) == "same");
   gSystem->Unlink("Tcheb.out");
}

// FitSlicesY deletes the objects of its output names: a selected histogram
// of such a name is left out before the grid is chosen, with an Info, and
// the map's pad shows the new slices. A second call over the same map, which
// selects the first call's outputs, draws one pad, not one map and four blanks.
static void SelectedSliceReplaced()
{
   FreshRecordFile();
   KnownSlices("gone");
   TH1D *stale = new TH1D("gone_1", "stale slice means", 10, 0, 1);
   stale->Fill(0.5);
   std::string out = Capture([] { DrawList("^gone", "", 2, 1, 0, 1, -0.4, 0.6, 2, kFALSE); });
   EXPECT_TRUE(Contains(out, "Info in <DrawList>: gone_1 left out: the slices of gone replace it\n"
                             "no. of histograms 1 nx x ny 2 x 1\n"));
   TCanvas *c = FindCanvas("gone");
   EXPECT_TRUE(c && PadHistograms(c)[1] == nullptr);
   EXPECT_TRUE(DrawOptionOf(Pad1("gone"), gDirectory->Get("gone_1")) == "same");
   EXPECT_TRUE(ReadFile("Tcheb.out").rfind("{\"gone_1\"", 0) == 0);

   KnownSlices("hResVsZ");
   for (int call = 0; call < 2; ++call) {
      FreshRecordFile();
      out = Capture([] { DrawList("^hResVsZ", "", 0, 0, 0, 2, -0.4, 0.6, 2, kFALSE); });
      EXPECT_TRUE(Contains(out, call == 0 ? "no. of histograms 1 nx x ny 1 x 1\n"
                                          : "Info in <DrawList>: hResVsZ_0, hResVsZ_1, hResVsZ_2, hResVsZ_chi2 left "
                                            "out: the slices of hResVsZ replace them\n"
                                            "no. of histograms 1 nx x ny 1 x 1\n"));
      c = FindCanvas("hResVsZ");
      EXPECT_EQ(PadCount(c), 1);
      for (const char *slice : {"hResVsZ_1", "hResVsZ_2"})
         EXPECT_TRUE(c && DrawOptionOf(c->GetPad(1), gDirectory->Get(slice)) == "same");
      EXPECT_EQ(Lines(ReadFile("Tcheb.out")).size(), size_t(2));
   }

   // Something that is no histogram holds an output name: the slices are
   // refused with an Error, nothing is replaced, and the selected slice
   // histogram keeps its pad.
   KnownSlices("held");
   (new TH1D("held_1", "earlier means", 10, 0, 1))->Fill(0.5);
   TNamed *blocker = new TNamed("held_chi2", "not a histogram");
   gDirectory->Append(blocker);
   out = Capture([] { DrawList("^held", "", 0, 0, 0, 2, -0.4, 0.6, 2, kFALSE); });
   EXPECT_TRUE(Contains(out, "no. of histograms 2 nx x ny 2 x 1\n"
                             "Error in <DrawList>: the TNamed named held_chi2 is in the way of the slices of held: "
                             "they are not made\n"));
   c = FindCanvas("held");
   EXPECT_TRUE(c && PadHistograms(c)[1] && std::string(PadHistograms(c)[1]->GetName()) == "held_1");
   gDirectory->Remove(blocker);
   delete blocker;
}

// A map whose entries all lie outside the y range leaves its slice
// histograms empty: no trial, no record, one Warning naming them. A map with
// a single slice of entries is fitted and recorded as ever.
static void NothingToFit()
{
   FreshRecordFile();
   TH2F *outside = new TH2F("nofit_out", "entries above the range", 20, -0.5, 0.5, 100, -5, 5);
   TH2F *oneSlice = new TH2F("nofit_one", "one slice", 20, -0.5, 0.5, 100, -0.4, 0.6);
   TRandom3 rnd(7);
   for (int i = 0; i < 5000; i++) {
      outside->Fill(rnd.Uniform(-0.5, 0.5), rnd.Gaus(3, 0.2));
      oneSlice->Fill(0.01, rnd.Gaus(0.1, 0.05));
   }
   std::string out = Capture([] { DrawList("^nofit_", "", 2, 1, 0, 2, -0.4, 0.6, 3, kFALSE); });
   EXPECT_TRUE(Contains(out, "Warning in <DrawList>: nofit_out_1 and nofit_out_2 have no slice with entries: not "
                             "fitted, no record written\n"));
   EXPECT_TRUE(!Contains(out, "Fit nofit_out") && !Contains(out, "Fit data is empty"));
   EXPECT_TRUE(Contains(out, "Fit nofit_one_1 with Tcheb_0_0\n") && Contains(out, "Fit nofit_one_2 with Tcheb_0_0\n"));
   std::vector<std::string> records = Lines(ReadFile("Tcheb.out"));
   EXPECT_EQ(records.size(), size_t(2));
   EXPECT_TRUE(records.size() == 2 && records[0].rfind("{\"nofit_one_1\",", 0) == 0 &&
               records[1].rfind("{\"nofit_one_2\",", 0) == 0);
   // The slices are drawn all the same.
   EXPECT_TRUE(DrawOptionOf(Pad1("nofit_"), gDirectory->Get("nofit_out_1")) == "same");

   // Widths not wanted: only the means are named; and with nothing fitted, no file.
   FreshRecordFile();
   out = Capture([] { DrawList("^nofit_out", "", 1, 1, 0, 1, -0.4, 0.6, 3, kFALSE); });
   EXPECT_TEXT(out, "no. of histograms 1 nx x ny 1 x 1\n"
                    "Warning in <DrawList>: nofit_out_1 has no slice with entries: not fitted, no record written\n");
   EXPECT_TRUE(!FileExists("Tcheb.out"));
}

/// The labels of the first legend in the canvas's pad 1.
static std::vector<std::string> LegendLabels(const char *canvas)
{
   std::vector<std::string> labels;
   TVirtualPad *pad = Pad1(canvas);
   TIter next(pad ? pad->GetListOfPrimitives() : nullptr);
   while (TObject *obj = next())
      if (TLegend *leg = dynamic_cast<TLegend *>(obj)) {
         TIter entries(leg->GetListOfPrimitives());
         while (TObject *e = entries())
            labels.push_back(static_cast<TLegendEntry *>(e)->GetLabel());
         break;
      }
   return labels;
}

// Parameter 0 of every slice function is fixed at n: after the fits it has no
// error, neither in the function made nor in the slice histogram's copy, so
// the overlay legend reads +/- 0 and the page's caption calls it fixed. The
// other parameters keep their errors.
static void FixedParameterHasNoError()
{
   struct FixedCase {
      const char *procedure, *hist, *function;
   };
   for (FixedCase fc : {FixedCase{"DrawList", "fixd_Outerp3", "Tcheb_3_2"}, FixedCase{"DrawLaser", "SLfixd", "Tcheb"}}) {
      FreshRecordFile();
      KnownSlices(fc.hist);
      const TString pattern = TString("^") + fc.hist;
      if (TString(fc.procedure) == "DrawList")
         Capture([&] { DrawList(pattern, "", 1, 1, 0, 2, -0.4, 0.6, 9, kTRUE); });
      else
         Capture([&] { DrawLaser(pattern, "", 1, 1, 0, 2, -0.4, 0.6, 7); });
      for (const char *suffix : {"_1", "_2"}) {
         TF1 *copy = LastFit(Form("%s%s", fc.hist, suffix), fc.function);
         EXPECT_TRUE(copy != nullptr);
         if (!copy)
            continue;
         EXPECT_EQ(copy->GetParError(0), 0.);
         for (int k = 1; k < copy->GetNpar(); k++)
            EXPECT_TRUE(copy->GetParError(k) > 0);
      }
      // The function the last trial made, kept by ROOT under its name.
      TF1 *made = static_cast<TF1 *>(gROOT->GetListOfFunctions()->FindObject(fc.function));
      EXPECT_TRUE(made && made->GetParError(0) == 0. && made->GetParError(1) > 0);
      const std::string page = ReadFile(std::string(fc.hist) + ".html");
      EXPECT_TRUE(Contains(page, "<span class=\"par\">n</span> = <span class=\"value\">2</span> "
                                 "<span class=\"fixed\">fixed</span></li>"));
      EXPECT_TRUE(Contains(page, "<span class=\"par\">n</span> = <span class=\"value\">1</span> "
                                 "<span class=\"fixed\">fixed</span></li>"));
      EXPECT_TRUE(!Contains(page, "<span class=\"par\">n</span> = <span class=\"value\">2</span> &plusmn;"));
   }

   // The slice means laid over their histogram: parameter 0 and no error.
   Capture([] { DrawList("^fixd_Outerp3$", "overlay", 1, 1, 0, 0, 0, 0, 9, kFALSE); });
   EXPECT_TRUE(LegendLabels("fixd_Outerp3$overlay") ==
               std::vector<std::string>{Form("DV = (%10.5f +/- %10.5f) cm/mksec", 2., 0.)});
   // A function stored with an error on its fixed parameter (as a linear fit
   // leaves it) is shown without one all the same.
   TH1F *stored = new TH1F("fixd_old_1", "", 10, 0, 1);
   TF1 *old = new TF1("old", "pol1", 0, 1);
   old->FixParameter(0, 4);
   old->SetParError(0, 1);
   stored->GetListOfFunctions()->Add(old);
   (new TH1F("fixd_old", "", 10, 0, 1))->Fill(0.5);
   Capture([] { DrawList("^fixd_old$", "", 1, 1, 0, 0, 0, 0, 9, kFALSE); });
   EXPECT_TRUE(LegendLabels("fixd_old$") == std::vector<std::string>{Form("DV = (%10.5f +/- %10.5f) cm/mksec", 4., 0.)});
}

void test_slice_parametrisation()
{
   gROOT->cd();
   KnownAnswerWithDefaults();
   NeverAccepted();
   NparMaxAndISlices();
   NameTags();
   ExistingFileKept();
   NparMaxTooLarge();
   UnopenableFile();
   SelectedSliceReplaced();
   NothingToFit();
   FixedParameterHasNoError();
   LongNames();
   Finish("test_slice_parametrisation");
}
