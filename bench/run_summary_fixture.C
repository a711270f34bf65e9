// The command's compare.html that bench/bench_pages.mjs opens beside
// DrawFList's: run-summary/compare.html of a report of 10,000 histograms
// (100 pages of 100 pads, three tests each, a sixth failing), every row with
// a pad picture, written by the command's own page writer from its rows.
#include "../comparison/inc/RunSummaryPage.h"
#include "../common/inc/FileWriter.h"

#include "TCanvas.h"
#include "TH1F.h"
#include "TRandom3.h"
#include "TString.h"
#include "TSystem.h"

#include <cmath>
#include <unistd.h>

void run_summary_fixture()
{
   using namespace CompareRunsLib;
   TRandom3 rnd(11);
   gSystem->mkdir("run-summary/pictures", kTRUE);
   {
      TCanvas c("thumb", "thumb", 900, 600);
      TH1F h("h", "a pad", 50, -3, 3);
      h.FillRandom("gaus", 5000);
      h.Draw();
      c.SaveAs("run-summary/pictures/pad.png");
   }
   TComparisonReport report;
   report.reference = "runs/ref.root";
   report.candidates = {"runs/new.root"};
   report.labels = {"ref", "new"};
   report.tests = {ETest::kKs, ETest::kChi2, ETest::kNorm};
   for (int p = 0; p < 100; ++p)
      for (int n = 1; n <= 100; ++n) {
         THistogramRow row;
         row.path = TString::Format("%s/%sRcSigmaSq%s_%02d_%03d", p % 2 ? "inner" : "outer", p % 2 ? "Inner" : "Outer",
                                    n % 3 ? "Spread" : "Width", p, n)
                       .Data();
         row.page = TString::Format("Page%02d.html", p).Data();
         row.pad = n;
         row.picture = TString::Format("pictures/p%02d_%03d.png", p, n).Data();
         ::link("run-summary/pictures/pad.png", ("run-summary/" + row.picture).c_str());
         const bool bad = rnd.Rndm() < 1. / 6;
         for (ETest t : report.tests) {
            TTestResult r;
            r.test = t;
            r.threshold = DefaultThreshold(t);
            r.metric = t == ETest::kNorm ? (bad ? 0.1 : 0.01) * rnd.Rndm() : std::pow(rnd.Rndm(), bad ? 8 : 1);
            const bool fails = t == ETest::kNorm ? r.metric > r.threshold : r.metric < r.threshold;
            r.verdict = fails ? EVerdict::kFail : EVerdict::kPass;
            row.tests.push_back(r);
         }
         SettleRow(row, false, false);
         report.rows.push_back(row);
      }
   DrawListLib::WriteFileReplacing("run-summary/compare.html", MakeRunSummaryPage(report), "run_summary_fixture");
}
