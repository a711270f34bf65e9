// Publishes, for the check that pages fetch nothing from outside their folder,
// the canvas "tex_" whose pads' histograms carry titles in every syntax a
// user types: TeX commands with a backslash, $...$ and \(...\), and ROOT's
// own "#" syntax.
#include "TH1F.h"
#include "TROOT.h"

#include "../../macros/DrawList.h"

void latex_titles_fixture()
{
   gROOT->cd();
   const char *titles[] = {
      "width \\sigma [mm];\\sigma_{x} [mm];entries",
      "$E = mc^{2}$;$\\Delta t$ [ns];$N$",
      "\\(x^{2}\\);\\(\\alpha\\);counts",
      "#sigma_{x} [#mum];#Deltat [ns];#frac{dN}{dx}",
      "set \\{a\\,b\\};x;y", // backslashes before no letter
   };
   for (int k = 0; k < 5; ++k) {
      TH1F *h = new TH1F(Form("tex_%d", k), titles[k], 20, -3, 3);
      h->FillRandom("gaus", 400);
   }
   DrawList("^tex_", "", 0, 0, 0, 0, 0, 0, 9, kTRUE);
}
