// A session that draws the histograms of two files with `procedure`, beside a
// canvas of its own ("mine") unless `mine` is false, writes a file of its
// own (written.root) that it leaves open, and then ends as the caller ends
// it. When the session's end deletes the first file's histogram h000,
// "end.txt" gets the names of the canvases still open (test_session_end).
#include "TCanvas.h"
#include "TFile.h"
#include "TH1F.h"
#include "TNamed.h"
#include "TROOT.h"
#include "TSystem.h"

#include "../../macros/DrawList.h"

#include <cstdio>

namespace {

/// In ROOT's list of clean-ups: told of each object deleted.
class TEndProbe : public TNamed {
public:
   explicit TEndProbe(TObject *watched) : TNamed("end_probe", ""), fWatched(watched) {}
   void RecursiveRemove(TObject *obj) override
   {
      if (obj != fWatched)
         return;
      fWatched = nullptr;
      TString open;
      for (TObject *c : *gROOT->GetListOfCanvases())
         open += TString(open.IsNull() ? "" : " ") + c->GetName();
      if (FILE *out = std::fopen("end.txt", "w")) {
         std::fprintf(out, "%s\n", open.Data());
         std::fclose(out);
      }
   }

private:
   TObject *fWatched;
};

} // namespace

void session_end_probe(const char *procedure, bool closeOurs = false, bool mine = true)
{
   std::vector<TFile *> files;
   for (int k = 0; k < 2; ++k) {
      gSystem->mkdir(Form("run%d", k));
      {
         TFile f(Form("run%d/h.root", k), "RECREATE");
         for (int i = 0; i < 30; ++i) {
            TH1F h(Form("h%03d", i), "histogram;x;n", 20, 0, 1);
            h.FillRandom("gaus", 200 + 10 * k);
            h.Write();
         }
      }
      files.push_back(TFile::Open(Form("run%d/h.root", k)));
   }
   if (mine)
      new TCanvas("mine", "mine", 200, 200);
   // A file of the user's, written and left open: ROOT's end closes it.
   TFile *written = TFile::Open("written.root", "RECREATE");
   for (int i = 0; i < 30; ++i) {
      TH1F *h = new TH1F(Form("w%03d", i), "written", 20, 0, 1);
      h->Fill(0.5, i + 1);
      h->Write();
   }
   written->mkdir("sub")->cd();
   (new TH1F("inner", "inner", 5, 0, 1))->Write();
   files.front()->cd();
   if (TString(procedure) == "DrawFList")
      DrawFList("^h", "ours", 0, 0);
   else
      DrawList("^h", "ours", 0, 0, 0, 0, 0, 0, 9, kTRUE);
   if (closeOurs)
      delete gROOT->GetListOfCanvases()->FindObject("ours");
   // The probe stays for the end: never deleted. Its histogram requires to
   // be announced when deleted (ROOT's mark for such objects), however the
   // end deletes it.
   TObject *watched = files[0]->Get("h000");
   ROOT::Internal::SetRequireCleanup(*watched);
   gROOT->GetListOfCleanups()->Add(new TEndProbe(watched));
}
