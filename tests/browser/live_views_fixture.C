// Publishes the pages of the live-view check and writes, into expected.json,
// ROOT's own numbers for what the views show:
//   - "lv_" by DrawList: a 1-D histogram titled "Track #eta" with one known
//     bin (content 297, error 17.2337) and 2,000,000 entries, a map of
//     500 x 500 bins and a 1-D histogram of 200,000 bins, both over the
//     live-data bound;
//   - "lvf_" by DrawFList over 25 runs, the second of 2,000 entries and the
//     others of 20,000, each scaled to the first run's maximum (drawn twice,
//     as a user repeats a call), with the factors ROOT's maxima give.
#include "../harness/JsonText.h"

#include "TCanvas.h"
#include "TFile.h"
#include "TH1F.h"
#include "TH2F.h"
#include "TROOT.h"
#include "TRandom3.h"
#include "TSystem.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "../../macros/DrawList.h"
namespace DrawListLib {
TString FileStem(const char *canvasName);
}

using dltest::Num;
using dltest::Quoted;

void live_views_fixture()
{
   TRandom3 rnd(30);
   std::ostringstream json;
   json.precision(17);

   // --- DrawList's canvas.
   TFile::Open("lv.root", "RECREATE");
   TH1F *line = new TH1F("lv_line", "Track #eta;#eta;tracks", 50, -5, 5);
   for (int i = 0; i < 20000; ++i)
      line->Fill(rnd.Gaus(0, 1.5));
   const int bin = 20;
   line->SetBinContent(bin, 297);
   line->SetBinError(bin, std::sqrt(297.));
   line->SetEntries(2000000);
   TH2F *map = new TH2F("lv_map", "map of #phi_{1} against #eta;#eta;#phi_{1}", 500, -1, 1, 500, -1, 1);
   for (int i = 0; i < 300000; ++i)
      map->Fill(rnd.Gaus(0, 0.3), rnd.Gaus(0, 0.3));
   TH1F *wide = new TH1F("lv_wide", "wide", 200000, -5, 5);
   for (int i = 0; i < 400000; ++i)
      wide->Fill(rnd.Gaus(0, 1));
   DrawList("^lv_", "", 0, 0, 0, 0, 0, 0, 9, kTRUE);
   TCanvas *lc = static_cast<TCanvas *>(gROOT->GetListOfCanvases()->Last());
   json << "{\"list\":{\"page\":" << Quoted((DrawListLib::FileStem(lc->GetName()) + ".html").Data())
        << ",\"bin\":{\"pad\":1,\"low\":" << Num(line->GetXaxis()->GetBinLowEdge(bin))
        << ",\"high\":" << Num(line->GetXaxis()->GetBinUpEdge(bin)) << ",\"content\":297,\"error\":"
        << Num(line->GetBinError(bin)) << "},\"map\":2,\"wide\":3},";

   // --- DrawFList over 25 runs.
   const int runs = 25;
   std::vector<TFile *> files;
   for (int l = 0; l < runs; ++l) {
      const TString folder = TString::Format("runs/run%02d", l + 1);
      gSystem->mkdir(folder, kTRUE);
      files.push_back(TFile::Open(folder + "/lvf.root", "RECREATE"));
      TH1F *h = new TH1F("lvf_eta", "Track #eta;#eta;tracks", 40, -4, 4);
      const int n = l == 1 ? 2000 : 20000;
      for (int i = 0; i < n; ++i)
         h->Fill(rnd.Gaus(0, 1));
   }
   // The factor each run is scaled by: to the first run's maximum.
   std::vector<double> maxima;
   for (TFile *f : files)
      maxima.push_back(static_cast<TH1 *>(f->Get("lvf_eta"))->GetMaximum());
   // Twice, as a user repeats a call: the second scales the scaled copies by
   // 1, and the page still gives the whole factor.
   DrawFList("^lvf_", "", 0, 0);
   DrawFList("^lvf_", "", 0, 0);
   json << "\"runs\":{\"page\":" << Quoted((DrawListLib::FileStem("lvf_") + ".html").Data()) << ",\"count\":" << runs
        << ",\"bin\":" << 21 << ",\"second\":{\"content\":"
        << Num(static_cast<TH1 *>(files[1]->Get("lvf_eta"))->GetBinContent(21)) << "},\"factors\":[";
   for (size_t l = 0; l < maxima.size(); ++l)
      json << (l ? "," : "") << Num(maxima[0] / maxima[l]);
   json << "]}}";
   std::ofstream("expected.json") << json.str() << "\n";
}
