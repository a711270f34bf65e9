// Ctrl-C in an interactive ROOT session (a real one, in a pseudo-terminal)
// while it publishes a canvas, at several instants after its generation
// folder appeared, with picture workers and painting serially: the prompt
// comes back, the page is whole (the old one when the interrupt came before
// the switch), the unfinished generation is gone, another session publishes
// the same canvas at once, and so does this session; it ends normally.
#include "harness/TestHarness.h"
#include "harness/PageFiles.h"

#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace dltest;

namespace {

struct TPtySession {
   int master = -1;
   pid_t pid = -1;
   std::string out;

   /// Reads what the session prints until `until` is in it or `ms` passed.
   bool Await(const std::string &until, int ms, size_t from = 0)
   {
      for (int waited = 0; waited < ms; waited += 20) {
         if (out.find(until, from) != std::string::npos)
            return true;
         char buf[4096];
         const ssize_t n = read(master, buf, sizeof buf);
         if (n > 0)
            out.append(buf, size_t(n));
         else if (n == 0 || errno != EAGAIN)
            return out.find(until, from) != std::string::npos;
         else
            gSystem->Sleep(20);
      }
      return out.find(until, from) != std::string::npos;
   }
   void Send(const std::string &text) { EXPECT_EQ(write(master, text.data(), text.size()), ssize_t(text.size())); }
};

/// The generation folders of the page "site/intr_".
std::set<std::string> Generations()
{
   std::set<std::string> gens;
   for (const std::string &e : Listing("site/intr_.files"))
      if (e.rfind("gen", 0) == 0)
         gens.insert(e);
   return gens;
}

} // namespace

void test_interrupted_publication()
{
   const TString src = gSystem->DirName(gSystem->DirName(__FILE__));
   gSystem->mkdir("site");
   TPtySession s;
   s.pid = forkpty(&s.master, nullptr, nullptr, nullptr);
   if (s.pid == 0) {
      // In a session of its own: it must not outlive a test that is stopped.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (chdir("site") != 0)
         _exit(126);
      setenv("TERM", "dumb", 1);
      const TString root = src + "/scripts/root";
      execl(root.Data(), root.Data(), "-l", "-b", (char *)nullptr);
      _exit(127);
   }
   EXPECT_TRUE(s.pid > 0);
   if (s.pid <= 0)
      return Finish("test_interrupted_publication");
   fcntl(s.master, F_SETFL, fcntl(s.master, F_GETFL) | O_NONBLOCK);
   EXPECT_TRUE(s.Await("root [0]", 60000));
   s.Send(".L " + std::string(src.Data()) + "/macros/DrawList.C+\n");
   s.Send(".x " + std::string(src.Data()) + "/tests/harness/interrupt_fixture.C\n");
   int step = 0;
   auto publish = [&] {
      s.Send(Form("DrawList(\"^intr_\",\"\",6,6,0,0,0,0,9,1); printf(\"DONE_%d\\n\")\n", ++step));
      return Form("DONE_%d\r\n", step);
   };
   EXPECT_TRUE(s.Await(publish(), 120000));

   // Milliseconds after the generation folder appeared; the last rounds paint serially.
   const std::vector<int> delays = {100, 700, 1500, 100, 900};
   int interrupted = 0;
   for (size_t r = 0; r < delays.size(); ++r) {
      if (r == 3)
         s.Send("gSystem->Setenv(\"QTROOTGUI_WORKERS\", \"1\")\n");
      const std::string before = ReadFile("site/intr_.html");
      const std::set<std::string> gensBefore = Generations();
      const size_t mark = s.out.size();
      const std::string done = publish();
      for (int waited = 0; Generations() == gensBefore && waited < 60000; waited += 5)
         gSystem->Sleep(5);
      gSystem->Sleep(delays[r]);
      s.Send("\x03");
      // Back at the prompt, the publication abandoned or finished before the interrupt.
      EXPECT_TRUE(s.Await("Root >", 30000, mark) || s.Await(done, 1000, mark));
      const std::string said = s.out.substr(mark);
      const bool abandoned = Contains(said, "publishing ./intr_.html was interrupted: the page stays as it was");
      interrupted += abandoned;
      EXPECT_TEXT(PageProblems("site", "intr_"), "");
      if (abandoned) {
         EXPECT_TRUE(ReadFile("site/intr_.html") == before);
         // The unfinished generation is gone; the page's and the one it replaced stay.
         const std::set<std::string> gens = Generations();
         EXPECT_TRUE(std::includes(gensBefore.begin(), gensBefore.end(), gens.begin(), gens.end()));
      }
      // No lock is left held: another session publishes the canvas at once.
      const TString other = TString::Format(
         "cd site && timeout 60 %s/scripts/root -l -b -q -e 'gSystem->Load(\"%s/macros/DrawList_C.so\")' "
         "-e 'gROOT->cd(); (new TH1F(\"intr_0\",\"other\",10,0,1))->Fill(0.5); "
         "DrawList(\"^intr_\",\"\",0,0,0,0,0,0,9,1)' >>other.log 2>&1",
         src.Data(), src.Data());
      EXPECT_EQ(gSystem->Exec(other), 0);
      EXPECT_TEXT(PageProblems("site", "intr_"), "");
      // And this session publishes it again, whole.
      EXPECT_TRUE(s.Await(publish(), 120000));
      EXPECT_TEXT(PageProblems("site", "intr_"), "");
      EXPECT_TRUE(LeftTemporaries("site").empty());
   }
   // The interrupts landed in publications, not after them.
   EXPECT_TRUE(interrupted >= 3);

   s.Send(".q\n");
   int status = -1;
   for (int waited = 0; waited < 30000 && waitpid(s.pid, &status, WNOHANG) == 0; waited += 20)
      s.Await("\n", 20, s.out.size());
   EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
   if (!WIFEXITED(status) && s.pid > 1)
      kill(s.pid, SIGKILL);
   EXPECT_TRUE(!Contains(s.out, "segmentation") && !Contains(s.out, "Error in"));
   if (Failures())
      std::cerr << s.out << std::endl;
   close(s.master);
   Finish("test_interrupted_publication");
}
