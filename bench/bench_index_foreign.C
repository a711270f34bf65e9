// Rebuilding index.html of a folder of 10 pages, with and without a 256 MB
// HTML file beside them that is not one of our pages: the foreign file must
// cost next to nothing (target: within 2x of the rebuild without it).
// Run by scripts/bench.sh in bench-out/bench_index_foreign/.
#include "../macros/DrawList.h"
#include "../publishing/inc/PageIndex.h"
#include "BenchSetup.h"

#include "TError.h"
#include "TH1F.h"
#include "TSystem.h"

#include <algorithm>
#include <fstream>
#include <iostream>

void bench_index_foreign()
{
   gErrorIgnoreLevel = kWarning;
   for (int i = 0; i < 10; ++i) {
      TH1F *h = new TH1F(Form("page%d", i), "t", 10, 0, 1);
      h->Fill(0.5);
      DrawList(Form("^page%d", i), "", 0, 0, 0, 0, 0, 0, 9, kFALSE);
   }
   auto rebuild = [] { DrawListLib::UpdatePageIndex("./"); };
   const double without = BenchSetup::Best(rebuild, 20);
   {
      // A plain HTML page of someone else's, written whole (not sparse).
      std::ofstream big("foreign.html", std::ios::binary);
      big << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>log</title>\n"
             "</head>\n<body>\n<pre>\n";
      const std::string line(1023, 'x');
      for (int i = 0; i < 256 * 1024; ++i)
         big << line << '\n';
      big << "</pre>\n</body>\n</html>\n";
   }
   const double with = BenchSetup::Best(rebuild, 20);
   gSystem->Unlink("foreign.html");
   const double ratio = with / std::max(without, 1e-6);
   std::cout << "index rebuild of 10 pages: " << without * 1e3 << " ms, with a 256 MB foreign file " << with * 1e3
             << " ms" << std::endl;
   std::cout << "RESULT|index rebuild with a 256 MB foreign HTML file / without|" << Form("%.2fx", ratio)
             << "|<= 2x|" << (ratio <= 2 ? 1 : 0) << std::endl;
}
