// A session publishing a page is killed (SIGKILL) at several instants: the
// page, its pictures and its pad data always agree, the index is whole, and
// the next publication leaves no temporary nor any older set behind.
#include "harness/TestHarness.h"
#include "harness/PageFiles.h"

#include "TH1F.h"

#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>

using namespace dltest;

void test_killed_publication()
{
   const TString src = gSystem->DirName(gSystem->DirName(__FILE__));
   gSystem->mkdir("site");
   // Milliseconds after the first publication: each kill lands in a later one.
   const std::vector<int> delays = {0, 40, 90, 150, 230, 320, 450, 600, 800};
   std::set<std::string> generationsSeen;
   for (int delay : delays) {
      gSystem->Unlink("site/started");
      const TString cmd = TString::Format("cd site && exec %s/scripts/root -l -b -q -e "
                                          "'gSystem->Load(\"%s/macros/DrawList_C.so\")' "
                                          "'%s/tests/harness/publish_loop.C' >>loop.log 2>&1 & echo $! >site/pid",
                                          src.Data(), src.Data(), src.Data());
      gSystem->Exec(cmd);
      const pid_t pid = std::atoi(ReadFile("site/pid").c_str());
      EXPECT_TRUE(pid > 1);
      if (pid <= 1)
         break; // never signal a process group
      for (int waited = 0; gSystem->AccessPathName("site/started") && waited < 60000; waited += 5)
         gSystem->Sleep(5);
      EXPECT_TRUE(FileExists("site/started"));
      gSystem->Sleep(delay);
      EXPECT_EQ(kill(pid, SIGKILL), 0);
      int status = 0;
      waitpid(pid, &status, 0); // reaped here when it is ours, else by its shell
      gSystem->Sleep(20);
      // Whatever the instant: the old set or the new one, never a mixture.
      EXPECT_TEXT(PageProblems("site", "kill_"), "");
      const std::string index = ReadFile("site/index.html");
      EXPECT_TRUE(index.find("</html>") == index.size() - 8 && IndexLinks(index).size() == 1);
      generationsSeen.insert(ShownGeneration("site/kill_"));
   }
   // The kills landed in different publications.
   EXPECT_TRUE(generationsSeen.size() > 2);

   // The next publication cleans what the killed sessions left.
   gSystem->ChangeDirectory("site");
   for (int k = 0; k < 6; ++k) {
      TH1F *h = new TH1F(Form("kill_%d", k), "again", 10, 0, 1);
      h->Fill(0.5);
   }
   Capture([] { DrawList("^kill_", "", 0, 0, 0, 0, 0, 0, 9, kTRUE); });
   gSystem->ChangeDirectory("..");
   EXPECT_TEXT(PageProblems("site", "kill_"), "");
   EXPECT_TRUE(LeftTemporaries("site").empty());
   for (const std::string &l : LeftTemporaries("site"))
      std::cerr << "left: " << l << "\n";
   int generations = 0;
   for (const std::string &e : Listing("site/kill_.files"))
      generations += e.rfind("gen", 0) == 0;
   EXPECT_TRUE(generations >= 1 && generations <= 2);
   EXPECT_TEXT(RootErrors(ReadFile("site/loop.log")), "");
   Finish("test_killed_publication");
}
