// Publishes DrawFList over three runs kept in one folder (data/run1.root ...),
// for the check of the enlarged view, and writes into expected.json what the
// check compares with:
//   - "ev_peak": a 1-D histogram with a stored fit in every run; the third
//     run has a tail bin of 40 entries where the first run has one (its
//     ratio alone would set a y range of 40 or more);
//   - "ev_map": a 2-D map of 1000 x 1000 bins a run, whose pad data would
//     take several MB: the live view gets merged bins.
// Per pad: its number, the legend's labels in file order, and for the peak
// the largest ratio of any bin to the first run's.
#include "../harness/JsonText.h"

#include "TCanvas.h"
#include "TF1.h"
#include "TFile.h"
#include "TH1F.h"
#include "TH2F.h"
#include "THStack.h"
#include "TLegend.h"
#include "TLegendEntry.h"
#include "TRandom3.h"
#include "TROOT.h"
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

void enlarged_view_fixture()
{
   gSystem->mkdir("data", kTRUE);
   std::vector<TFile *> files;
   for (int r = 1; r <= 3; ++r) {
      TRandom3 rnd(40 + r);
      TFile *f = TFile::Open(TString::Format("data/run%d.root", r), "RECREATE");
      TH1F *peak = new TH1F("ev_peak", "peak;energy [GeV];events", 50, -5, 5);
      for (int i = 0; i < 20000; ++i)
         peak->Fill(rnd.Gaus(0.1 * r, 1));
      // The last bin: one entry in the first run, 40 in the third.
      if (r == 1)
         peak->SetBinContent(50, 1);
      if (r == 3)
         peak->SetBinContent(50, 40);
      peak->Fit("gaus", "Q0");
      TH2F *map = new TH2F("ev_map", "map;x;y", 1000, 0, 1, 1000, 0, 1);
      for (int i = 0; i < 1500000; ++i)
         map->Fill(rnd.Rndm(), rnd.Rndm());
      f->Write();
      files.push_back(f);
   }
   DrawFList("^ev_", "", 0, 0);

   TCanvas *c = static_cast<TCanvas *>(gROOT->GetListOfCanvases()->Last());
   std::ostringstream json;
   json << "{\"page\":" << Quoted((DrawListLib::FileStem(c->GetName()) + ".html").Data()) << ",\"pads\":{";
   bool firstPad = true;
   for (int p = 1; c->GetPad(p); ++p) {
      TVirtualPad *pad = c->GetPad(p);
      TString name;
      std::vector<TString> labels;
      std::vector<TH1 *> hists;
      TIter items(pad->GetListOfPrimitives());
      while (TObject *o = items()) {
         if (o->InheritsFrom(THStack::Class()))
            name = o->GetName();
         if (o->InheritsFrom(TLegend::Class())) {
            TIter entries(static_cast<TLegend *>(o)->GetListOfPrimitives());
            while (TObject *e = entries())
               if (TH1 *h = dynamic_cast<TH1 *>(static_cast<TLegendEntry *>(e)->GetObject())) {
                  labels.push_back(static_cast<TLegendEntry *>(e)->GetLabel());
                  hists.push_back(h);
               }
         }
      }
      json << (firstPad ? "" : ",") << Quoted(name) << ":{\"number\":" << p << ",\"labels\":[";
      firstPad = false;
      for (size_t l = 0; l < labels.size(); ++l)
         json << (l ? "," : "") << Quoted(labels[l]);
      json << "]";
      if (hists.size() == 3 && hists[0]->GetDimension() == 1) {
         double top = 0;
         for (size_t l = 1; l < hists.size(); ++l)
            for (int b = 1; b <= hists[0]->GetNbinsX(); ++b)
               if (hists[0]->GetBinContent(b) > 0)
                  top = std::max(top, hists[l]->GetBinContent(b) / hists[0]->GetBinContent(b));
         json << ",\"topRatio\":" << Num(top);
      }
      json << "}";
   }
   json << "}}";
   std::ofstream("expected.json") << json.str() << "\n";
}
