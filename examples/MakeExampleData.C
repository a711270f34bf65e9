// Writes the example data of a TPC response study: one ROOT file per run.
//
//   scripts/root -l -b -q 'examples/MakeExampleData.C+("out/run1/tpc.root", 1)'
//
// The file holds the histogram families that the procedures and their drivers
// read (all at the top level of the file):
//
//   pad_X_RC, pad_X_MC, tmbk_X_RC, tmbk_X_MC   2-D response against the pad-relative
//                                              position, 14 each: Innerp1..7, Outerp1..7
//   pad_/tmbk_ phiL, eta, zL, AdcL _RC         2-D response against crossing angle,
//                                              pseudorapidity, drift length, log ADC
//   RC...                                      narrow cluster residuals (DrawPads)
//   d...13                                     charge and time shifts of sector 13 (DrawQbrG)
//   Inner/Outer Pad Rc/Mc NoiseConv            pad-response width with noise, "%s_1" fits, "_p"
//   Inner/Outer Time Rc/Mc FWHMNoise           time FWHM against drift length, "%s_1" fits
//   Inner/Outer [X] Time Rc/Mc SigmaSqSpread   time sigma^2 against drift length (X: against
//   Inner/Outer [X] Pad  Rc/Mc SigmaSQ         the pad-relative position); suffixes "", "B", "_p"
//   SL...                                      laser drift velocity and slope, "%s_1" fits
//
// The number after Innerp/Outerp is the pad-row group, 1 nearest the beam.
// Every histogram has its own TRandom3 seeded from its name and the run
// number, so the content is the same on every run of this macro and does not
// depend on the order of generation. The run number shifts the gain and the
// drift velocity by a few per mille to a few percent and changes the number of
// events, so that overlays of runs differ visibly.

#include "TDirectory.h"
#include "TError.h"
#include "TF1.h"
#include "TFile.h"
#include "TH1D.h"
#include "TH1F.h"
#include "TH2F.h"
#include "TMath.h"
#include "TProfile.h"
#include "TRandom3.h"
#include "TString.h"
#include "TSystem.h"

namespace TpcExampleData {

/// What changes from run to run.
struct RunConditions {
   Int_t run;
   Double_t gain;   // relative gas gain
   Double_t dv;     // drift velocity, cm/us
   Double_t events; // relative number of events
};

inline RunConditions ConditionsOf(Int_t run)
{
   RunConditions c;
   c.run = run;
   c.gain = 1.0 + 0.05 * ((run % 5) - 2);     // run 1: 0.95, 2: 1.00, 3: 1.05
   c.dv = 5.50 + 0.015 * ((run % 5) - 2);     // run 1: 5.485, 2: 5.500, 3: 5.515
   c.events = 1.0 + 0.25 * ((run % 3) - 1);   // run 1: 1.00, 2: 1.25, 3: 0.75
   return c;
}

/// Widths shrink with the gain: a larger signal over the same noise and threshold.
inline Double_t WidthScale(const RunConditions &rc)
{
   return 1 / TMath::Sqrt(rc.gain);
}

/// Seed of one histogram: its name and the run, never 0 (TRandom3 would take the clock).
inline UInt_t SeedFor(const char *name, Int_t run)
{
   UInt_t seed = UInt_t(TString(name).Hash()) * 2654435761u + 104729u * UInt_t(run);
   return seed ? seed : 1u;
}

const Double_t kTwoPi = 2 * TMath::Pi();

/// Mean and width of a 2-D response against x in -0.5..0.5:
///   mean(x)  = m0 + m1 x + mQ 4x^2 + mS sin(2 pi x)   (mS: an S-curve)
///   width(x) = w0 (1 + wL (x + 0.5) + wQ 4x^2 + wC cos(2 pi x))
/// and a fraction `tails` of entries spread flat over the y axis.
struct ResponseShape {
   Double_t m0 = 0, m1 = 0, mQ = 0, mS = 0;
   Double_t w0 = 0.1, wL = 0, wQ = 0, wC = 0;
   Double_t tails = 0;
   Double_t Mean(Double_t x) const { return m0 + m1 * x + mQ * 4 * x * x + mS * TMath::Sin(kTwoPi * x); }
   Double_t Width(Double_t x) const
   {
      return w0 * (1 + wL * (x + 0.5) + wQ * 4 * x * x + wC * TMath::Cos(kTwoPi * x));
   }
};

TH2F *MakeResponse(const TString &name, const TString &title, const ResponseShape &s, Int_t entries,
                   const RunConditions &rc, Double_t ylow = -1, Double_t yup = 1, Int_t nbinsy = 200)
{
   TH2F *h = new TH2F(name, title, 100, -0.5, 0.5, nbinsy, ylow, yup);
   TRandom3 rng(SeedFor(name, rc.run));
   for (Int_t i = 0; i < entries; i++) {
      Double_t x = rng.Uniform(-0.5, 0.5);
      Double_t y = rng.Rndm() < s.tails ? rng.Uniform(ylow, yup) : rng.Gaus(s.Mean(x), s.Width(x));
      h->Fill(x, y);
   }
   return h;
}

/// A Gaussian whose parameter 0 is its mean, so that a legend of parameter 0 shows the peak.
TF1 *MeanFirstGaus(const char *name, Double_t lo, Double_t hi)
{
   TF1 *f = new TF1(name, "[2]*exp(-0.5*((x-[0])/[1])^2)", lo, hi);
   f->SetParNames("mean", "sigma", "constant");
   return f;
}

/// Fits `f` to `h` and keeps the fitted function in the histogram's list, drawn
/// with it, without a canvas made on the way (option "0" alone would hide it).
void FitStored(TH1 *h, TF1 *f)
{
   h->Fit(f, "RQ0"); // within the function's own range
   if (TF1 *stored = h->GetFunction(f->GetName()))
      stored->ResetBit(TF1::kNotDraw);
}

/// Fits a Gaussian with its mean first, starting from the histogram's moments.
void FitMeanFirstGaus(TH1 *h, const char *fname)
{
   TF1 *f = MeanFirstGaus(fname, h->GetXaxis()->GetXmin(), h->GetXaxis()->GetXmax());
   f->SetParameters(h->GetMean(), h->GetRMS(), h->GetMaximum());
   FitStored(h, f);
}

/// A function-like 1-D histogram: value(x) measured with relative error `relErr`.
template <class F>
TH1D *MakeMeasured(const TString &name, const TString &title, Int_t nbins, Double_t lo, Double_t hi, F value,
                   Double_t relErr, const RunConditions &rc)
{
   TH1D *h = new TH1D(name, title, nbins, lo, hi);
   TRandom3 rng(SeedFor(name, rc.run));
   const Double_t err = relErr / TMath::Sqrt(rc.events);
   for (Int_t b = 1; b <= nbins; b++) {
      Double_t v = value(h->GetXaxis()->GetBinCenter(b));
      h->SetBinContent(b, v * (1 + rng.Gaus(0, err)));
      h->SetBinError(b, v * err);
   }
   h->SetEntries(nbins * 400 * rc.events);
   return h;
}

/// A profile of value(x) from `entries` single measurements of spread `spread`.
template <class F>
TProfile *MakeProfile(const TString &name, const TString &title, Int_t nbins, Double_t lo, Double_t hi, F value,
                      Double_t spread, Int_t entries, const RunConditions &rc)
{
   TProfile *p = new TProfile(name, title, nbins, lo, hi);
   TRandom3 rng(SeedFor(name, rc.run));
   for (Int_t i = 0; i < entries; i++) {
      Double_t x = rng.Uniform(lo, hi);
      Double_t v = value(x);
      p->Fill(x, rng.Gaus(v, spread * v));
   }
   return p;
}

const char *const kSectors[2] = {"Inner", "Outer"};
const char *const kTokens[2] = {"Innerp", "Outerp"};
const char *const kSims[2] = {"Rc", "Mc"};

// --- 2-D response families ------------------------------------------------

/// Pad (pad_) or time (tmbk_) response against the pad-relative position:
/// residual with an S-shaped mean (centre-of-gravity bias) and a width that
/// is smallest where the charge is shared between pads.
ResponseShape XResponse(Bool_t pad, Bool_t mc, Int_t io, Int_t group, const RunConditions &rc)
{
   ResponseShape s;
   const Double_t noise = (mc ? 0.03 : 0.06) / rc.gain;
   const Double_t k = WidthScale(rc);
   if (pad) {
      s.m0 = io == 0 ? 0.06 : 0.04;
      s.mS = (io == 0 ? 0.12 : 0.09) * (1 + 0.03 * (group - 1));
      s.w0 = TMath::Sqrt(TMath::Power(k * (io == 0 ? 0.10 : 0.08) * (1 + 0.06 * (group - 1)), 2) + noise * noise);
      s.wC = 0.25;
   } else {
      s.m0 = io == 0 ? 0.10 : 0.08;
      s.m1 = 0.05;
      s.mS = 0.03;
      s.w0 = TMath::Sqrt(TMath::Power(k * (io == 0 ? 0.13 : 0.11) * (1 + 0.04 * (group - 1)), 2) + noise * noise);
      s.wC = 0.10;
   }
   s.tails = mc ? 0.005 : 0.02;
   return s;
}

/// Response against the other variables, each scaled to -0.5..0.5.
ResponseShape VariableResponse(Bool_t pad, const TString &var, Int_t io, Int_t group, const RunConditions &rc)
{
   ResponseShape s = XResponse(pad, kFALSE, io, group, rc);
   s.mS = 0;
   s.wC = 0;
   if (var == "phiL") { // angular effect: width grows with the crossing angle
      s.m1 = pad ? 0.20 : 0.02;
      s.wQ = pad ? 0.9 : 0.15;
   } else if (var == "eta") { // dip angle: the time response widens with |eta|
      s.m1 = pad ? 0.02 : 0.10;
      s.wQ = pad ? 0.15 : 0.8;
   } else if (var == "zL") { // diffusion: width grows with the drift length
      s.m1 = 0.04;
      s.w0 *= 0.7;
      s.wL = pad ? 0.9 : 0.7;
   } else if (var == "AdcL") { // noise: the width falls with the signal
      s.m1 = -0.03;
      s.w0 *= 1.4;
      s.wL = -0.5;
   }
   return s;
}

const char *AxisTitleOf(const TString &var)
{
   if (var == "X")
      return "pad-relative position x (pads)";
   if (var == "phiL")
      return "tan#phi_{L}";
   if (var == "eta")
      return "#eta";
   if (var == "zL")
      return "scaled drift length z_{L}/210 cm - 0.5";
   return "scaled signal log_{10}(ADC) - 2.5";
}

void WriteResponseFamilies(const RunConditions &rc, Int_t &nh)
{
   const Int_t perHist = Int_t(30000 * rc.events);
   const char *dirs[2] = {"pad", "tmbk"};
   const char *yTitles[2] = {"pad residual (pads)", "time residual (time buckets)"};
   for (Int_t d = 0; d < 2; d++) {
      const Bool_t pad = d == 0;
      // pad_X_MC, pad_X_RC, tmbk_X_MC, tmbk_X_RC: seven row groups per sector
      for (Int_t m = 0; m < 2; m++) {
         const Bool_t mc = m == 1;
         for (Int_t io = 0; io < 2; io++)
            for (Int_t g = 1; g <= 7; g++) {
               TString name = TString::Format("%s_X_%s%s%d", dirs[d], mc ? "MC" : "RC", kTokens[io], g);
               TString title = TString::Format("%s %s response, %s sector, row group %d;%s;%s", pad ? "Pad" : "Time",
                                               mc ? "MC" : "RC", kSectors[io], g, AxisTitleOf("X"), yTitles[d]);
               MakeResponse(name, title, XResponse(pad, mc, io, g, rc), perHist, rc)->Write();
               nh++;
            }
      }
      // pad_phiL_RC ... tmbk_AdcL_RC: two row groups per sector
      const char *vars[4] = {"phiL", "eta", "zL", "AdcL"};
      const Int_t groups[2] = {1, 4};
      for (Int_t v = 0; v < 4; v++)
         for (Int_t io = 0; io < 2; io++)
            for (Int_t gi = 0; gi < 2; gi++) {
               TString name = TString::Format("%s_%s_RC%s%d", dirs[d], vars[v], kTokens[io], groups[gi]);
               TString title = TString::Format("%s RC response against %s, %s sector, row group %d;%s;%s",
                                               pad ? "Pad" : "Time", vars[v], kSectors[io], groups[gi],
                                               AxisTitleOf(vars[v]), yTitles[d]);
               MakeResponse(name, title, VariableResponse(pad, vars[v], io, groups[gi], rc), perHist * 2 / 3, rc)
                  ->Write();
               nh++;
            }
   }
}

/// "RC..." (DrawPads): cluster residuals after the response correction, narrow.
/// "d...13" (DrawQbrG): charge and time shifts of sector 13 against the position.
void WriteCorrectedFamilies(const RunConditions &rc, Int_t &nh)
{
   const Int_t perHist = Int_t(25000 * rc.events);
   for (Int_t io = 0; io < 2; io++)
      for (Int_t d = 0; d < 2; d++) {
         ResponseShape s = XResponse(d == 0, kFALSE, io, 1, rc);
         s.m0 *= 0.5;
         s.mS *= 0.3;
         s.w0 *= 0.6;
         TString name = TString::Format("RC%s%s1", d == 0 ? "pad" : "tmbk", kTokens[io]);
         TString title = TString::Format("Corrected %s residual, %s sector;%s;%s", d == 0 ? "pad" : "time",
                                         kSectors[io], AxisTitleOf("X"),
                                         d == 0 ? "pad residual (pads)" : "time residual (time buckets)");
         MakeResponse(name, title, s, perHist, rc)->Write();
         nh++;
      }
   for (Int_t io = 0; io < 2; io++) {
      // The charge seen by a pad drops where the cluster is shared with the neighbour.
      ResponseShape q;
      q.m0 = 0.04 + (rc.gain - 1);
      q.mQ = -0.12;
      q.w0 = 0.08;
      q.wQ = 0.3;
      q.tails = 0.01;
      MakeResponse(TString::Format("dQ%sSec13", kSectors[io]),
                   TString::Format("Relative charge, %s sector 13;%s;#DeltaQ/Q", kSectors[io], AxisTitleOf("X")), q,
                   perHist, rc, -0.5, 0.5, 100)
         ->Write();
      ResponseShape t;
      t.m0 = 0.03;
      t.m1 = 0.08;
      t.mS = 0.02;
      t.w0 = 0.10;
      t.wC = 0.15;
      t.tails = 0.01;
      MakeResponse(TString::Format("dT%sSec13", kSectors[io]),
                   TString::Format("Time shift, %s sector 13;%s;#Deltat (time buckets)", kSectors[io],
                                   AxisTitleOf("X")),
                   t, perHist, rc, -0.5, 0.5, 100)
         ->Write();
      nh += 2;
   }
}

// --- 1-D families: widths, noise and their spreads -------------------------

/// Pad-response width of clusters after the noise convolution; "%s_1" holds the
/// same clusters before the noise was folded in, fitted; "_p" the width against
/// the drift length.
void WriteNoiseConv(const RunConditions &rc, Int_t &nh)
{
   for (Int_t m = 0; m < 2; m++)
      for (Int_t io = 0; io < 2; io++) {
         const Bool_t mc = m == 1;
         TString base = TString::Format("%sPad%sNoiseConv", kSectors[io], kSims[m]);
         const Double_t sigma0 = (io == 0 ? 0.22 : 0.30) * WidthScale(rc); // cm, diffusion and pad response
         const Double_t noise = (mc ? 0.04 : 0.07) / rc.gain; // cm, the noise contribution
         const Int_t entries = Int_t(20000 * rc.events);
         TString axes = ";pad-response width #sigma (cm);clusters";
         TH1F *h = new TH1F(base, TString::Format("%s sector pad response with noise (%s)%s", kSectors[io],
                                                  kSims[m], axes.Data()),
                            120, 0, 0.6);
         TH1F *h1 = new TH1F(base + "_1", TString::Format("%s sector pad response, noise removed (%s)%s",
                                                          kSectors[io], kSims[m], axes.Data()),
                             120, 0, 0.6);
         TRandom3 rng(SeedFor(base, rc.run));
         for (Int_t i = 0; i < entries; i++) {
            Double_t s = rng.Gaus(sigma0, 0.025);
            Double_t n = rng.Gaus(0, noise * 0.3);
            h1->Fill(s);
            h->Fill(TMath::Sqrt(s * s + noise * noise) + n);
         }
         FitMeanFirstGaus(h1, base + "_fit");
         h->Write();
         h1->Write();
         auto width = [=](Double_t z) { return TMath::Sqrt(sigma0 * sigma0 * 0.5 + 2.4e-4 * z + noise * noise); };
         MakeProfile(base + "_p", TString::Format("%s sector pad-response width against drift length (%s);"
                                                  "drift length z (cm);#sigma (cm)",
                                                  kSectors[io], kSims[m]),
                     42, 0, 210, width, 0.12, entries, rc)
            ->Write();
         nh += 3;
      }
}

/// Full width at half maximum of the time response against the drift length
/// (longitudinal diffusion, with noise); "%s_1" is the fitted copy.
void WriteFWHMNoise(const RunConditions &rc, Int_t &nh)
{
   for (Int_t m = 0; m < 2; m++)
      for (Int_t io = 0; io < 2; io++) {
         const Bool_t mc = m == 1;
         TString base = TString::Format("%sTime%sFWHMNoise", kSectors[io], kSims[m]);
         const Double_t w0 = (io == 0 ? 1.55 : 1.45) * (mc ? 0.97 : 1.0);
         const Double_t diff = io == 0 ? 0.125 : 0.118; // time buckets per sqrt(cm)
         const Double_t k = WidthScale(rc);
         auto fwhm = [=](Double_t z) { return k * TMath::Sqrt(w0 * w0 + diff * diff * z); };
         TString title = TString::Format("%s sector time-response FWHM with noise (%s);drift length z (cm);"
                                         "FWHM (time buckets)",
                                         kSectors[io], kSims[m]);
         TH1D *h = MakeMeasured(base, title, 42, 0, 210, fwhm, 0.012, rc);
         h->Write();
         TH1D *h1 = static_cast<TH1D *>(h->Clone(base + "_1"));
         TF1 *f = new TF1(base + "_fit", "sqrt([0]*[0]+[1]*[1]*x)", 0, 210);
         f->SetParNames("FWHM0", "diffusion");
         f->SetParameters(1.5, 0.1);
         FitStored(h1, f);
         h1->Write();
         nh += 2;
      }
}

/// Spread of sigma^2 of the time (SigmaSqSpread) and pad (SigmaSQ) response:
/// against the drift length (linear: diffusion), or with the X token against the
/// pad-relative position. Suffix "B": before the noise correction; "_p": profile.
void WriteSigmaSquared(const RunConditions &rc, Int_t &nh)
{
   const char *dirs[2] = {"Time", "Pad"};
   const char *options[2] = {"SigmaSqSpread", "SigmaSQ"};
   for (Int_t ix = 0; ix < 2; ix++)
      for (Int_t ip = 0; ip < 2; ip++)
         for (Int_t m = 0; m < 2; m++)
            for (Int_t io = 0; io < 2; io++) {
               const Bool_t time = ip == 0, mc = m == 1, alongX = ix == 1;
               TString base = TString::Format("%s%s%s%s%s", kSectors[io], alongX ? "X" : "", dirs[ip], kSims[m],
                                              options[ip]);
               // time buckets^2 or cm^2 at the pads, and their growth per cm of drift
               const Double_t a = (time ? (io == 0 ? 0.55 : 0.45) : (io == 0 ? 0.040 : 0.065)) * (mc ? 0.95 : 1.0) /
                                  rc.gain;
               const Double_t b = time ? (io == 0 ? 0.0115 : 0.0105) : 2.4e-4;
               const Double_t noise = (time ? 0.30 : 0.012) / (rc.gain * rc.gain);
               const char *unit = time ? "#sigma^{2} (time buckets^{2})" : "#sigma^{2} (cm^{2})";
               TString what = TString::Format("%s sector %s #sigma^{2} spread against %s (%s)", kSectors[io],
                                              time ? "time" : "pad", alongX ? "x" : "z", kSims[m]);
               for (Int_t k = 0; k < 2; k++) {
                  const Double_t extra = k == 1 ? noise : 0;
                  TString name = base + (k == 1 ? "B" : "");
                  TString title = what + (k == 1 ? ", before noise correction" : "");
                  if (alongX) {
                     auto f = [=](Double_t x) {
                        return a + b * 105 + extra + 0.12 * (a + b * 105) * TMath::Cos(kTwoPi * x);
                     };
                     MakeMeasured(name, title + ";" + AxisTitleOf("X") + ";" + unit, 50, -0.5, 0.5, f, 0.015, rc)
                        ->Write();
                  } else {
                     auto f = [=](Double_t z) { return a + b * z + extra; };
                     MakeMeasured(name, title + ";drift length z (cm);" + unit, 42, 0, 210, f, 0.015, rc)->Write();
                  }
                  nh++;
               }
               auto f = [=](Double_t v) {
                  return alongX ? a + b * 105 + 0.12 * (a + b * 105) * TMath::Cos(kTwoPi * v) : a + b * v;
               };
               TString ptitle = what + (alongX ? TString(";") + AxisTitleOf("X") : TString(";drift length z (cm)")) +
                                ";" + unit;
               MakeProfile(base + "_p", ptitle, alongX ? 50 : 42, alongX ? -0.5 : 0., alongX ? 0.5 : 210., f, 0.2,
                           Int_t(15000 * rc.events), rc)
                  ->Write();
               nh++;
            }
}

// --- Laser tracks -----------------------------------------------------------

/// The mean of y in every x bin, with the error of the mean, as "%s_1".
TH1 *SliceMeans(TH2 *h)
{
   TProfile *p = h->ProfileX(TString(h->GetName()) + "_profile");
   TH1 *mean = p->ProjectionX(TString(h->GetName()) + "_1");
   delete p;
   return mean;
}

/// Inclined laser beams cross the whole drift length in both halves of the TPC:
/// z against the drift time gives the drift velocity; residuals along the beams
/// give the slope.
void WriteLaser(const RunConditions &rc, Int_t &nh)
{
   const char *halves[2] = {"East", "West"};
   for (Int_t w = 0; w < 2; w++) {
      TString name = TString::Format("SLDV%s", halves[w]);
      const Double_t dv = rc.dv * (w == 0 ? 1.0 : 1.0008);
      const Double_t t0 = w == 0 ? 0.20 : 0.25; // us
      TH2F *h = new TH2F(name, TString::Format("Laser beams, %s half;drift time t (#mus);z (cm)", halves[w]), 100, 0,
                         40, 420, 0, 210);
      TRandom3 rng(SeedFor(name, rc.run));
      const Int_t hits = Int_t(30000 * rc.events);
      for (Int_t i = 0; i < hits; i++) {
         Double_t z = rng.Uniform(5, 205);
         h->Fill(z / dv + t0 + rng.Gaus(0, 0.25), z + rng.Gaus(0, 0.3));
      }
      h->Write();
      TH1 *mean = SliceMeans(h);
      mean->SetTitle(TString::Format("Laser beams, %s half: mean z;drift time t (#mus);z (cm)", halves[w]));
      TF1 *f = new TF1(name + "_fit", "[0]*(x-[1])", 2, 36);
      f->SetParNames("DV", "t0");
      f->SetParameters(5.5, 0.2);
      FitStored(mean, f);
      mean->Write();
      nh += 2;
   }
   // Drift velocity of single laser events.
   {
      TH1F *h = new TH1F("SLDV", "Drift velocity of laser events;DV (cm/#mus);events", 100, 5.44, 5.56);
      TH1F *h1 = new TH1F("SLDV_1", "Drift velocity of laser events, fitted;DV (cm/#mus);events", 100, 5.44, 5.56);
      TRandom3 rng(SeedFor("SLDV", rc.run));
      const Int_t events = Int_t(4000 * rc.events);
      for (Int_t i = 0; i < events; i++) {
         Double_t v = rng.Gaus(rc.dv, 0.006);
         h->Fill(v);
         h1->Fill(v);
      }
      FitMeanFirstGaus(h1, "SLDV_fit");
      h->Write();
      h1->Write();
      nh += 2;
   }
   // Slope of the laser beams against the pad plane (mrad), per event and along the beams.
   const Double_t slope = 1.2 + 0.1 * ((rc.run % 5) - 2); // mrad
   {
      TH1F *h = new TH1F("SLSlope", "Laser-beam slope;slope (mrad);beams", 100, -1, 4);
      TH1F *h1 = new TH1F("SLSlope_1", "Laser-beam slope, fitted;slope (mrad);beams", 100, -1, 4);
      TRandom3 rng(SeedFor("SLSlope", rc.run));
      const Int_t beamsSeen = Int_t(3000 * rc.events);
      for (Int_t i = 0; i < beamsSeen; i++) {
         Double_t s = rng.Gaus(slope, 0.45);
         h->Fill(s);
         h1->Fill(s);
      }
      FitMeanFirstGaus(h1, "SLSlope_fit");
      h->Write();
      h1->Write();
      nh += 2;
   }
   for (Int_t io = 0; io < 2; io++) {
      TString name = TString::Format("SLSlope%s", kSectors[io]);
      const Double_t s = slope * (io == 0 ? 1.0 : 0.8);
      TH2F *h = new TH2F(name, TString::Format("Laser residuals, %s sector;position along the beam (m);"
                                               "residual (mm)",
                                               kSectors[io]),
                         100, -0.5, 0.5, 100, -2, 2);
      TRandom3 rng(SeedFor(name, rc.run));
      const Int_t hits = Int_t(40000 * rc.events);
      for (Int_t i = 0; i < hits; i++) {
         Double_t x = rng.Uniform(-0.5, 0.5);
         h->Fill(x, rng.Gaus(s * x + 0.1, 0.25));
      }
      h->Write();
      TH1 *mean = SliceMeans(h);
      mean->SetTitle(TString::Format("Laser residuals, %s sector: mean;position along the beam (m);residual (mm)",
                                     kSectors[io]));
      TF1 *f = new TF1(name + "_fit", "[0]*x+[1]", -0.5, 0.5);
      f->SetParNames("slope", "offset");
      FitStored(mean, f);
      mean->Write();
      nh += 2;
   }
}

} // namespace TpcExampleData

/// Writes the example file of run `run` to `path` (folders made as needed; an
/// existing file is replaced).
void MakeExampleData(const char *path = "tpc.root", Int_t run = 1)
{
   using namespace TpcExampleData;
   if (!path || !*path) {
      Error("MakeExampleData", "no file name given");
      return;
   }
   TString dir = gSystem->GetDirName(path);
   // TSystem::mkdir's recursion stops at "." and fails there: make the folder absolute.
   if (!gSystem->IsAbsoluteFileName(dir))
      dir = TString(gSystem->WorkingDirectory()) + "/" + dir;
   if (gSystem->AccessPathName(dir) && gSystem->mkdir(dir, kTRUE) != 0) {
      Error("MakeExampleData", "cannot make the folder %s", dir.Data());
      return;
   }
   TDirectory *previous = gDirectory;
   TFile *file = TFile::Open(path, "RECREATE");
   if (!file || file->IsZombie()) {
      Error("MakeExampleData", "cannot write %s", path);
      delete file;
      return;
   }
   file->cd();
   const RunConditions rc = ConditionsOf(run);
   Int_t nh = 0;
   WriteResponseFamilies(rc, nh);
   WriteCorrectedFamilies(rc, nh);
   WriteNoiseConv(rc, nh);
   WriteFWHMNoise(rc, nh);
   WriteSigmaSquared(rc, nh);
   WriteLaser(rc, nh);
   file->Close();
   delete file;
   if (previous)
      previous->cd();
   Info("MakeExampleData", "run %d (gain %.2f, DV %.3f cm/us): %d histograms in %s", run, rc.gain, rc.dv, nh,
        path);
}
