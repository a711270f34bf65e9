// Publishes one large canvas for the pad-finder check: 176 histograms, as
// many as an example run holds, in four families of 43 and four whose names
// hold characters that HTML and regular expressions take specially. Writes
// into expected.json each pad's ROOT number and the name of its histogram.
#include "../harness/JsonText.h"

#include "TCanvas.h"
#include "TFile.h"
#include "TH1F.h"
#include "TROOT.h"

#include <fstream>

#include "../../macros/DrawList.h"

using dltest::Quoted;

void pad_finder_fixture()
{
   TFile *f = TFile::Open("finder.root", "RECREATE");
   std::vector<TString> names;
   for (const char *family : {"InnerPadSigma", "OuterPadSigma", "InnerTimeSigma", "OuterTimeSigma"})
      for (int i = 0; i < 43; ++i)
         names.push_back(TString::Format("%s%02d", family, i));
   for (const char *odd : {"odd<b>&\"'1</b>", "a+b", "x^2(y)", "Outer[1]"})
      names.push_back(odd);
   for (size_t i = 0; i < names.size(); ++i) {
      TH1F *h = new TH1F(names[i], i + 1 == names.size() ? "<i>last</i> & \"one\"" : names[i].Data(), 20, 0, 20);
      h->Fill(i % 20);
   }
   DrawList("*", "finder", 0, 0, 0, 0, 0, 0, 9, kTRUE);

   TCanvas *c = static_cast<TCanvas *>(gROOT->GetListOfCanvases()->FindObject("finder"));
   std::ofstream out("expected.json");
   out << "{\"page\":\"finder.html\",\"pads\":[";
   bool first = true;
   for (int n = 1; c && c->GetPad(n); ++n) {
      TIter next(c->GetPad(n)->GetListOfPrimitives());
      while (TObject *obj = next())
         if (obj->InheritsFrom(TH1::Class())) {
            out << (first ? "" : ",") << "{\"number\":" << n << ",\"name\":" << Quoted(obj->GetName()) << "}";
            first = false;
            break;
         }
   }
   out << "]}\n";
   f->cd();
}
