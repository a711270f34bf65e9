// Which ROOT drawlist-compare runs: the user's own when root-config on the
// path gives 6.30 or later (its libraries then built in a cache folder of
// their own, not beside the sources), the project's otherwise. The user's
// ROOT here is a root-config and a root.exe on the path that say so and hand
// over to the project's ROOT.
#include "harness/CompareRunsFixture.h"
#include "harness/TestHarness.h"

#include <cstdio>
#include <sys/wait.h>

using namespace dltest;

namespace {

std::string Source()
{
   return std::string(gSystem->DirName(gSystem->DirName(__FILE__)));
}

int Run(const std::string &cmd, std::string &out)
{
   out.clear();
   FILE *p = popen((cmd + " 2>&1").c_str(), "r");
   char buf[4096];
   while (p && fgets(buf, sizeof buf, p))
      out += buf;
   const int st = p ? pclose(p) : -1;
   return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

/// A fake installation of ROOT `version` in ./userroot/bin.
void WriteUserRoot()
{
   const std::string bin = std::string(gSystem->WorkingDirectory()) + "/userroot/bin";
   gSystem->mkdir(bin.c_str(), kTRUE);
   std::string rootexe = gSystem->GetFromPipe(
      ("ls " + Source() + "/.venv/lib/python3*/site-packages/ROOT/bin/root.exe | head -n 1").c_str()).Data();
   std::ofstream(bin + "/root-config") << "#!/bin/sh\ncase \"$1\" in --version) echo \"$USER_ROOT_VERSION\";; "
                                          "--bindir) echo '" << bin << "';; esac\n";
   std::ofstream(bin + "/root.exe") << "#!/bin/sh\necho 'the user root' >&2\nexec '" << rootexe << "' \"$@\"\n";
   gSystem->Exec(("chmod +x '" + bin + "/root-config' '" + bin + "/root.exe'").c_str());
}

} // namespace

void test_compare_runs_root_choice()
{
   WriteCompareRun("ref.root", ECompareRun::kReference);
   WriteCompareRun("same.root", ECompareRun::kSame);
   WriteUserRoot();
   const std::string env = "PATH=\"$PWD/userroot/bin:$PATH\" XDG_CACHE_HOME=\"$PWD/cache\" ";
   const std::string cmd = Source() + "/.venv/bin/drawlist-compare ref.root same.root --no-pages";
   std::string out;

   EXPECT_EQ(Run(env + "USER_ROOT_VERSION=6.28/10 " + cmd, out), 0);
   EXPECT_TRUE(!Contains(out, "the user root"));
   EXPECT_TRUE(Listing("cache").empty());

   EXPECT_EQ(Run(env + "USER_ROOT_VERSION=6.40/00 " + cmd, out), 0);
   EXPECT_TRUE(Contains(out, "the user root"));
   EXPECT_TRUE(Contains(out, "PASSED: 13 histograms"));
   const std::string built = gSystem->GetFromPipe("find cache -name 'CompareRuns_C.so' | wc -l").Data();
   EXPECT_EQ(built, std::string("1"));
   Finish("test_compare_runs_root_choice");
}
