// Probe of the runner: one check, passing or failing as PROBE_CHECK says,
// and a return before Finish when it failed, as a test does that cannot go on.
#include "../TestHarness.h"

void probe_early_return()
{
   const bool ok = std::string(gSystem->Getenv("PROBE_CHECK") ? gSystem->Getenv("PROBE_CHECK") : "") == "pass";
   EXPECT_TRUE(ok);
   if (!ok)
      return;
   dltest::Finish("probe_early_return");
}
