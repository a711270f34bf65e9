// Probe of the runner: a test that an exception ends before Finish.
#include "../TestHarness.h"

#include <stdexcept>

void probe_abort()
{
   EXPECT_TRUE(true);
   throw std::runtime_error("the probe ends here");
   dltest::Finish("probe_abort");
}
