// Probe of the runner: a test that cannot run here skips, after a check that
// passes or fails as PROBE_CHECK says (a failure before the skip fails it).
#include "../TestHarness.h"

void probe_skip()
{
   const char *check = gSystem->Getenv("PROBE_CHECK");
   EXPECT_TRUE(!check || std::string(check) == "pass");
   dltest::Skip("probe_skip", "this probe never runs its case");
}
