// Probe of the runner: a test that ends without having checked anything.
#include "../TestHarness.h"

void probe_no_checks()
{
   dltest::Finish("probe_no_checks");
}
