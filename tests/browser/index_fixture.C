// Publishes four canvases into one folder for the browser check of index.html;
// the first is published twice and must be listed once, at the top.
#include "TH1F.h"

void index_fixture()
{
   const char *names[] = {"first", "second", "third&<odd>", "first"};
   for (const char *name : names) {
      if (!gDirectory->Get(name)) {
         TH1F *h = new TH1F(name, name, 20, -3, 3);
         h->FillRandom("gaus", 500);
      }
      DrawList(Form("^%s$", name), "", 0, 0, 0, 0, 0, 0, 9, kTRUE);
      gSystem->Sleep(20);
   }
}
