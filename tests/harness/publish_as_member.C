// One member of a group publishing into a folder the group shares
// (test_group_folder): a comparison page of its own, a canvas every member
// republishes, and records appended to Tcheb.out.
#include "TFile.h"
#include "TH2F.h"
#include "TH1F.h"
#include "TROOT.h"
#include "TRandom3.h"
#include "TSystem.h"

#include "../../macros/DrawList.h"

void publish_as_member(const char *tag)
{
   TRandom3 rnd(tag[0]);
   for (const char *run : {"one", "two"}) {
      const TString path = TString::Format("runs_%s/%s/f.root", tag, run);
      gSystem->mkdir(gSystem->DirName(path), kTRUE);
      TFile *f = TFile::Open(path, "RECREATE");
      TH1F *h = new TH1F(Form("%s_h", tag), "h", 30, -3, 3);
      for (int k = 0; k < 2000; ++k)
         h->Fill(rnd.Gaus(0, 1));
      f->cd();
   }
   DrawFList(Form("^%s_", tag), "", 0, 0);
   gROOT->cd();
   TH2F *slices = new TH2F("shared_slices", "slices", 20, -0.5, 0.5, 100, -0.4, 0.6);
   for (int i = 0; i < 100000; i++) {
      const double x = rnd.Uniform(-0.5, 0.5);
      slices->Fill(x, rnd.Gaus(0.1 + 0.2 * x, 0.05));
   }
   DrawList("^shared_slices", "", 0, 0, 0, 2, -0.4, 0.6, 9, kTRUE);
}
