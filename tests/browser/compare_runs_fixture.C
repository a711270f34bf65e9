// Writes a reference run and a candidate with planted changes (the runs of
// tests/harness/CompareRunsFixture.h) for the browser check of the report
// drawlist-compare writes.
#include "../harness/CompareRunsFixture.h"

void compare_runs_fixture()
{
   dltest::WriteCompareRun("runs/ref.root", dltest::ECompareRun::kReference);
   dltest::WriteCompareRun("runs/planted.root", dltest::ECompareRun::kPlanted);
}
