// 2-D fixtures for the slice parametrisation, and the records their fitted
// functions must give, formatted here independently of the library.
#ifndef DRAWLIST_SLICE_FIXTURES_H
#define DRAWLIST_SLICE_FIXTURES_H

#include "TF1.h"
#include "TH2F.h"
#include "TMath.h"
#include "TRandom3.h"

#include <cstdio>
#include <string>

namespace dltest {

/// Slice mean 0.1 + 0.2 x and width 0.05 over x in [-0.5, 0.5]: the mean is
/// a two-term series (c0 = 0.1, c1 = 0.1 as u = 2x), the width one term.
inline TH2F *KnownSlices(const char *name, UInt_t seed = 4357)
{
   TRandom3 rnd(seed);
   TH2F *h = new TH2F(name, "known mean and width", 20, -0.5, 0.5, 100, -0.4, 0.6);
   for (int i = 0; i < 200000; i++) {
      const double x = rnd.Uniform(-0.5, 0.5);
      h->Fill(x, rnd.Gaus(0.1 + 0.2 * x, 0.05));
   }
   return h;
}

/// A mean and a width that jump at x = 0: no short series comes near 0.01.
inline TH2F *SteppedSlices(const char *name, UInt_t seed = 99)
{
   TRandom3 rnd(seed);
   TH2F *h = new TH2F(name, "steps", 20, -0.5, 0.5, 100, -0.4, 0.6);
   for (int i = 0; i < 200000; i++) {
      const double x = rnd.Uniform(-0.5, 0.5);
      h->Fill(x, rnd.Gaus(x < 0 ? -0.1 : 0.2, x < 0 ? 0.03 : 0.08));
   }
   return h;
}

inline std::string Fmt(const char *format, double v)
{
   char buf[64];
   snprintf(buf, sizeof buf, format, v);
   return buf;
}
inline std::string FmtInt(const char *format, int v)
{
   char buf[64];
   snprintf(buf, sizeof buf, format, v);
   return buf;
}

/// Parameter k of `f`, 0 beyond its own parameters.
inline double Par(TF1 *f, int k)
{
   return k < f->GetNpar() ? f->GetParameter(k) : 0.;
}

/// DrawList's record of function `f` fitted to slice `name`.
inline std::string DrawListRecord(const std::string &name, int ix, int iy, int n, int R, TF1 *f, int NparMax)
{
   std::string s = "{\"" + name + "\",\"Tcheb\"";
   s += FmtInt(",%1i", ix) + FmtInt(",%1i", iy) + FmtInt(",%2i", n) + FmtInt(",%1i", R);
   s += FmtInt(",%5i", int(Par(f, 0)));
   for (int k = 1; k <= NparMax; k++)
      s += Fmt(",%12.5e", Par(f, k));
   const double prob = f->GetProb();
   s += "," + Fmt("%12.5e", prob < 1e-7 ? 0. : prob) + "},\n";
   return s;
}

/// DrawLaser's record of function `f` fitted to slice `name`.
inline std::string DrawLaserRecord(const std::string &name, TF1 *f, int NparMax)
{
   std::string s = "{\"" + name + "\",\"" + f->GetName() + "\"";
   s += "," + FmtInt("%10i", TMath::Nint(Par(f, 0)));
   for (int k = 1; k <= NparMax; k++)
      s += "," + Fmt("%10.5f", Par(f, k));
   s += "," + Fmt("%10.5f", f->GetProb()) + "},\n";
   return s;
}

/// The function a slice histogram was fitted with last (the recorded one).
inline TF1 *LastFit(const char *sliceName, const char *funcName)
{
   TH1 *s = dynamic_cast<TH1 *>(gDirectory->Get(sliceName));
   return s ? s->GetFunction(funcName) : nullptr;
}

/// The lines of a console text that begin with one of the slice step's words.
inline std::vector<std::string> FitLines(const std::string &text)
{
   std::vector<std::string> out;
   for (const std::string &l : Lines(text))
      if (l.rfind("Fit ", 0) == 0 || l.rfind("prob\t", 0) == 0 || l.rfind("no. of histograms ", 0) == 0)
         out.push_back(l);
   return out;
}

} // namespace dltest

#endif
