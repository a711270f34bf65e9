// How long a session takes to end after its last call, ROOT's end included:
// each scenario of session_end_scenario.C runs in a "root -q" session of its
// own, which notes when its last call ended; the end is from there to the
// process's exit. Targets: at most 5 s at every size, and the end's time per
// pad of one canvas of 10,000 pads at most 1.5 times that of 1,000 pads.
// Run by scripts/bench.sh in bench-out/bench_session_end/.
#include "TString.h"
#include "TSystem.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

double Now()
{
   return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

/// The end's time (seconds) of scenario `kind` at size `n`; `call` gets the
/// call's. Negative when the session failed.
double EndOf(const char *kind, int n, double &call)
{
   const TString top = gSystem->DirName(gSystem->DirName(__FILE__));
   const TString dir = TString::Format("%s_%d", kind, n);
   gSystem->Exec("rm -rf " + dir);
   gSystem->mkdir(dir);
   const TString cmd = TString::Format("cd %s && %s/scripts/root -l -b -q -e '.L %s/macros/DrawList.C+' "
                                       "-e '.L %s/bench/session_end_scenario.C+' "
                                       "-e 'session_end_scenario(\"%s\", %d)' > session.log 2>&1",
                                       dir.Data(), top.Data(), top.Data(), top.Data(), kind, n);
   const int status = gSystem->Exec(cmd);
   const double exited = Now();
   double last = 0, start = 0;
   std::ifstream in((dir + "/last_call.txt").Data());
   if (status != 0 || !(in >> last >> start)) {
      printf("%s %d: the session failed (status %d), see %s/session.log\n", kind, n, status, dir.Data());
      return -1;
   }
   call = last - start;
   printf("%s %d: call %.1f s, end %.2f s\n", kind, n, call, exited - last);
   return exited - last;
}

void Result(const char *what, double end)
{
   printf("RESULT|session end after %s|%s|<= 5 s|%d\n", what, end < 0 ? "failed" : Form("%.2f s", end),
          end >= 0 && end <= 5 ? 1 : 0);
}

} // namespace

void bench_session_end()
{
   double call = 0;
   const double pads1k = EndOf("pads", 1000, call);
   const double pads4k = EndOf("pads", 4000, call);
   const double pads10k = EndOf("pads", 10000, call);
   Result("one canvas of 1,000 pads", pads1k);
   Result("one canvas of 4,000 pads", pads4k);
   Result("one canvas of 10,000 pads", pads10k);
   const bool both = pads1k > 0 && pads10k > 0;
   const double ratio = both ? (pads10k / 10000) / (pads1k / 1000) : -1;
   printf("RESULT|session end a pad, 10,000 pads against 1,000|%s|<= 1.5x|%d\n",
          both ? Form("%.2fx", ratio) : "failed", both && ratio <= 1.5 ? 1 : 0);
   Result("25 DrawFList canvases of 200 pads", EndOf("flist", 25, call));
   Result("50 DrawFList canvases of 200 pads", EndOf("flist", 50, call));
   Result("50 files of 500 histograms read", EndOf("files", 50, call));
   Result("CompareRuns over 20,000 histograms", EndOf("command", 20000, call));
}
