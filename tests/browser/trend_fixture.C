// Twelve runs for the trend pages' browser check: trk/hPt's mean moved by
// ten standard errors in run 1007 only.
#include "../harness/TrendFixture.h"

void trend_fixture()
{
   for (int i = 0; i < 12; ++i) {
      dltest::TTrendRunSpec spec;
      spec.seed = 500 + i;
      if (i == 7)
         spec.ptShift = dltest::TenStandardErrors();
      dltest::WriteTrendRun("runs/run" + std::to_string(1000 + i) + ".root", spec);
   }
}
