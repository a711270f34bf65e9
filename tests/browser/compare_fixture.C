// Publishes DrawFAll over three example runs (run1/, run2/, run3/, written
// here by the example generator) and writes, into expected.json, what ROOT
// itself says of every pad: per file the legend label, the entries, and
// KolmogorovTest / Chi2Test against the first file's histogram as stored
// (read again from its file: the drawing scaled the one in memory), with the
// chi2 option of what each side holds (plain counts "UU", a profile "WW",
// no Kolmogorov test of a profile's means: null), and
// for every pad the ratio of each later file's histogram to the first's with
// its error, bin by bin, computed here from the bin contents and errors.
#include "../../examples/MakeExampleData.C"
#include "../harness/JsonText.h"

#include "TFile.h"
#include "TKey.h"
#include "TH1.h"
#include "TSystem.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "../../macros/DrawList.h"
namespace DrawListLib {
TString FileStem(const char *canvasName);
}

using dltest::Num;
using dltest::Quoted;

namespace {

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

TH1 *Stored(TFile *f, const TString &name)
{
   TKey *k = f->GetKey(name);
   return k ? dynamic_cast<TH1 *>(k->ReadObj()) : nullptr;
}

} // namespace

void compare_fixture()
{
   std::vector<TFile *> files;
   for (int r = 1; r <= 3; ++r) {
      const TString path = TString::Format("run%d/tpc.root", r);
      gSystem->mkdir(gSystem->DirName(path), kTRUE);
      MakeExampleData(path, r);
      files.push_back(TFile::Open(path));
   }
   DrawFAll("Rc", "");

   std::ostringstream json;
   json << "{\"pages\":[";
   bool firstPage = true;
   TIter canvases(gROOT->GetListOfCanvases());
   while (TCanvas *c = static_cast<TCanvas *>(canvases())) {
      json << (firstPage ? "" : ",") << "{\"canvas\":" << Quoted(c->GetName())
           << ",\"page\":" << Quoted((DrawListLib::FileStem(c->GetName()) + ".html").Data()) << ",\"pads\":[";
      firstPage = false;
      for (int p = 1; c->GetPad(p); ++p) {
         // The pad's name is that of its stack, the histogram of each file.
         TString name;
         TIter items(c->GetPad(p)->GetListOfPrimitives());
         while (TObject *o = items())
            if (o->InheritsFrom("THStack"))
               name = o->GetName();
         std::vector<TH1 *> hs;
         std::vector<TString> labels;
         for (TFile *f : files)
            if (TH1 *h = dynamic_cast<TH1 *>(f->Get(name))) {
               hs.push_back(h);
               labels.push_back(gSystem->DirName(f->GetName()));
            }
         json << (p > 1 ? "," : "") << "{\"number\":" << p << ",\"name\":" << Quoted(name) << ",\"files\":[";
         for (size_t l = 0; l < hs.size(); ++l) {
            json << (l ? "," : "") << "{\"label\":" << Quoted(labels[l]) << ",\"entries\":" << Num(hs[l]->GetEntries());
            if (l > 0) {
               const Int_t level = gErrorIgnoreLevel;
               gErrorIgnoreLevel = kError;
               TH1 *s0 = Stored(files[0], name), *sl = Stored(files[l], name);
               const bool profile = s0->InheritsFrom("TProfile");
               const bool w0 = Weighted(s0), wl = Weighted(sl);
               const double chi2 = profile ? s0->Chi2Test(sl, "WW")
                                   : w0 && !wl ? sl->Chi2Test(s0, "UW")
                                               : s0->Chi2Test(sl, w0 ? "WW" : wl ? "UW" : "UU");
               if (profile)
                  json << ",\"ks\":null";
               else
                  json << ",\"ks\":" << Num(sl->KolmogorovTest(s0));
               json << ",\"chi2\":" << Num(chi2);
               delete s0;
               delete sl;
               gErrorIgnoreLevel = level;
               json << ",\"ratio\":[";
               for (int b = 1; b <= hs[0]->GetNbinsX(); ++b) {
                  const double a = hs[l]->GetBinContent(b), r = hs[0]->GetBinContent(b);
                  const double ea = hs[l]->GetBinError(b), er = hs[0]->GetBinError(b);
                  const double q = r != 0 ? a / r : 0;
                  const double e = r != 0 ? std::sqrt(ea * ea * r * r + er * er * a * a) / (r * r) : 0;
                  json << (b > 1 ? "," : "") << "[" << Num(q) << "," << Num(e) << "]";
               }
               json << "]";
            }
            json << "}";
         }
         json << "]}";
      }
      json << "]}";
   }
   json << "]}";
   std::ofstream("expected.json") << json.str() << "\n";
}
