// Which ROOT drawlist-compare runs: the user's own when root-config on the
// path gives 6.30 or later (its libraries then built in a cache folder of
// their own, not beside the sources), the project's otherwise. The user's
// ROOT here is a root-config that gives a version and a recorded root.exe:
// it writes down the arguments it was called with and leaves with a status
// of the test's choosing, so that the choice is checked without building the
// libraries for a second ROOT.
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

/// The user's ROOT in ./userroot/bin: root-config gives $USER_ROOT_VERSION;
/// root.exe records its arguments, NUL-separated, in ./userroot/args and
/// leaves with $USER_ROOT_STATUS.
void WriteUserRoot()
{
   const std::string bin = std::string(gSystem->WorkingDirectory()) + "/userroot/bin";
   gSystem->mkdir(bin.c_str(), kTRUE);
   std::ofstream(bin + "/root-config") << "#!/bin/sh\ncase \"$1\" in --version) echo \"$USER_ROOT_VERSION\";; "
                                          "--bindir) echo '" << bin << "';; esac\n";
   std::ofstream(bin + "/root.exe") << "#!/bin/sh\necho 'the user root' >&2\n"
                                       "printf '%s\\0' \"$@\" > '" << bin << "/../args'\n"
                                       "printf '%s\\0' \"$DRAWLIST_COMPARE_BUILD_DIR\" \"$DRAWLIST_COMPARE_LOCK\" "
                                       "\"$DRAWLIST_COMPARE_TOP\" \"$DRAWLIST_COMPARE_REFERENCE\" \"$DRAWLIST_COMPARE_CANDIDATES\" "
                                       "\"$DRAWLIST_COMPARE_OPTIONS\" > '" << bin << "/../env'\nexit \"$USER_ROOT_STATUS\"\n";
   gSystem->Exec(("chmod +x '" + bin + "/root-config' '" + bin + "/root.exe'").c_str());
}

/// The arguments the recorded root.exe was last called with (`file` "args"),
/// or the command's environment variables it was given ("env").
std::vector<std::string> RecordedArgs(const char *file = "args")
{
   std::vector<std::string> args;
   std::stringstream in(ReadFile(std::string("userroot/") + file));
   std::string a;
   while (std::getline(in, a, '\0'))
      args.push_back(a);
   return args;
}

} // namespace

void test_compare_runs_root_choice()
{
   WriteCompareRun("ref.root", ECompareRun::kReference);
   WriteCompareRun("same.root", ECompareRun::kSame);
   WriteUserRoot();
   const std::string here = gSystem->WorkingDirectory();
   const std::string env = "PATH=\"$PWD/userroot/bin:$PATH\" XDG_CACHE_HOME=\"$PWD/cache\" USER_ROOT_STATUS=1 ";
   const std::string cmd = Source() + "/.venv/bin/drawlist-compare ref.root same.root --no-pages";
   const std::string hash = gSystem->GetFromPipe(("printf '%s' '" + Source() + "' | md5sum | cut -c1-12").c_str()).Data();

   // Too old, or no version at all: the project's ROOT runs the comparison itself.
   for (const char *version : {"6.28/10", "6.29/99", ""}) {
      std::string out;
      EXPECT_EQ(Run(env + "USER_ROOT_VERSION=" + Quote(version) + " " + cmd, out), 0);
      EXPECT_TRUE(!Contains(out, "the user root") && Contains(out, "PASSED: 13 histograms"));
      EXPECT_TRUE(!FileExists("userroot/args") && Listing("cache").empty());
   }

   // Recent enough: the user's root.exe runs, builds in a cache folder of
   // this ROOT and this tree, and its status is the command's.
   struct TCase {
      const char *version, *code;
   };
   for (const TCase &k : {TCase{"6.30/00", "63000"}, TCase{"6.40/02", "64002"}}) {
      gSystem->Unlink("userroot/args");
      std::string out;
      EXPECT_EQ(Run(env + "USER_ROOT_VERSION=" + Quote(k.version) + " " + cmd, out), 1);
      EXPECT_TRUE(Contains(out, "the user root"));
      const std::vector<std::string> args = RecordedArgs();
      const std::string folder = here + "/cache/drawlist-compare/root-" + k.code + "-" + hash;
      EXPECT_TRUE(FileExists(folder));
      EXPECT_TRUE(args.size() == 9 && args[0] == "-l" && args[1] == "-b" && args[2] == "-q");
      if (args.size() != 9)
         continue;
      // The paths, runs and options come by the environment, the command text is fixed.
      EXPECT_TRUE(Contains(args[6], "gSystem->SetBuildDir(builds, kTRUE)"));
      EXPECT_TRUE(Contains(args[6], "CompileMacro(top + \"/macros/CompareRuns.C\""));
      EXPECT_TEXT(args[8], "gSystem->Exit(CompareRuns(gSystem->Getenv(\"DRAWLIST_COMPARE_REFERENCE\"), "
                           "gSystem->Getenv(\"DRAWLIST_COMPARE_CANDIDATES\"),\n"
                           "                              gSystem->Getenv(\"DRAWLIST_COMPARE_OPTIONS\")));");
      const std::vector<std::string> given = RecordedArgs("env");
      EXPECT_TRUE(given == std::vector<std::string>({folder, folder + "/.compare-build.lock", Source(), "ref.root",
                                                     "same.root\n", "--no-pages\n"}));
   }
   // One cache folder for each version of ROOT.
   EXPECT_EQ(Listing("cache/drawlist-compare").size(), size_t(2));
   Finish("test_compare_runs_root_choice");
}
