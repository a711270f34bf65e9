// Remote runs whose server does not answer: a root:// URL on a closed port
// gives status 2 within about 30 s with the command's own defaults (XRootD's
// would wait eight minutes), the user's XRootD settings and --timeout
// shorten it; a server stopped or killed while the command reads a file
// gives one Error for that file, not one per key, and status 2, in about
// the --timeout. Against a real XRootD server on 127.0.0.1.
#include "harness/CompareCommand.h"
#include "harness/CompareRunsFixture.h"
#include "harness/XrootdServer.h"

#include "TH1D.h"

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace dltest;

namespace {

/// The command with the XRootD settings of the test's environment (the server
/// fixture sets short ones) taken away, as a user who set none runs it.
const std::string kNoSettings = "env -u XRD_CONNECTIONRETRY -u XRD_CONNECTIONWINDOW -u XRD_REQUESTTIMEOUT "
                                "-u XRD_STREAMTIMEOUT -u XRD_TIMEOUTRESOLUTION ";

/// A loopback port nothing listens on.
int ClosedPort()
{
   const int s = socket(AF_INET, SOCK_STREAM, 0);
   sockaddr_in a{};
   a.sin_family = AF_INET;
   a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
   socklen_t len = sizeof a;
   int port = -1;
   if (s >= 0 && bind(s, (sockaddr *)&a, sizeof a) == 0 && getsockname(s, (sockaddr *)&a, &len) == 0)
      port = ntohs(a.sin_port);
   if (s >= 0)
      close(s);
   return port;
}

void ClosedPortEndsInTime()
{
   const std::string url = "root://127.0.0.1:" + std::to_string(ClosedPort()) + "//store/run/ref.root";
   struct TCase {
      std::string what, prefix;
      std::vector<std::string> options;
      double most;
   } cases[] = {
      {"the command's defaults", kNoSettings, {}, 45},
      {"--timeout 4", kNoSettings, {"--timeout", "4"}, 12},
      {"the user's XRD_CONNECTIONWINDOW", kNoSettings + "XRD_CONNECTIONWINDOW=2 XRD_CONNECTIONRETRY=1 ", {}, 8},
   };
   for (const TCase &c : cases) {
      std::vector<std::string> args = {url, "runs/same.root", "--no-pages"};
      args.insert(args.end(), c.options.begin(), c.options.end());
      TCommandRun r = CompareCommand(args, c.prefix);
      std::cout << c.what << ": status " << r.status << " after " << r.seconds << " s\n";
      EXPECT_EQ(r.status, 2);
      EXPECT_TRUE(r.seconds < c.most);
      EXPECT_TRUE(ErrorLines(r.out).size() == 1 && Contains(r.out, "Error in <CompareRuns>: cannot read " + url + ": "));
   }
}

/// A run of `n` histograms of `bins` random bins each (which compress badly):
/// a read of some seconds' worth of requests.
void WriteLargeRun(const std::string &path, int n, int bins)
{
   TFile f(path.c_str(), "RECREATE");
   TRandom3 rnd(5);
   for (int d = 0; d < 4; ++d) {
      f.mkdir(Form("d%d", d))->cd();
      for (int i = 0; i < n / 4; ++i) {
         TH1D h(Form("h%d", i), "random", bins, 0, 1);
         for (int b = 1; b <= bins; ++b)
            h.SetBinContent(b, rnd.Uniform(1, 2));
         h.Write();
      }
   }
   f.Close();
}

/// Bytes the process `pid` has read so far (its /proc/PID/io).
long long BytesRead(int pid)
{
   std::ifstream in("/proc/" + std::to_string(pid) + "/io");
   std::string key;
   long long value = -1;
   while (in >> key >> value)
      if (key == "rchar:")
         return value;
   return -1;
}

/// A run of `folders` folders of one small histogram each: its walk is one
/// request per folder.
void WriteManyFolders(const std::string &path, int folders)
{
   TFile f(path.c_str(), "RECREATE");
   for (int d = 0; d < folders; ++d) {
      f.mkdir(Form("folder%d", d))->cd();
      TH1D h("h", "small", 10, 0, 1);
      h.SetBinContent(3, d);
      h.Write();
   }
   f.Close();
}

void DeadServerIsOneError()
{
   WriteLargeRun("large.root", 200, 40000);
   WriteManyFolders("folders.root", 400);
   struct TCase {
      std::string what, file;
      int signal;
      double fraction; ///< of the file's bytes the server has read when it is stopped
   } cases[] = {
      {"stopped while the histograms are read", "large.root", SIGSTOP, 0.1},
      {"killed while the histograms are read", "large.root", SIGKILL, 0.1},
      {"stopped while the folders are listed", "folders.root", SIGSTOP, 0.2},
   };
   for (const TCase &c : cases) {
      XrootdServer server;
      EXPECT_TRUE(server.IsUp());
      if (!server.IsUp())
         return;
      const std::string bytes = ReadFile(c.file);
      std::ofstream(server.Path("run/" + c.file), std::ios::binary) << bytes;
      const std::string url = server.Url("run/" + c.file);
      // The command in the background; the server is stopped once it has
      // read that part of the file for it.
      const long long before = BytesRead(server.Pid());
      gSystem->Unlink("dead.out");
      gSystem->Unlink("dead.status");
      const std::string cmd = kNoSettings + ShellQuote(SourceTree() + "/.venv/bin/drawlist-compare") + " " + c.file +
                              " " + ShellQuote(url) + " --no-pages --timeout 5 >dead.out 2>&1; echo $? >dead.status";
      TStopwatch watch;
      watch.Start();
      gSystem->Exec(("(" + cmd + ") &").c_str());
      bool stopped = false;
      while (!stopped && watch.RealTime() < 60) {
         watch.Continue();
         if (BytesRead(server.Pid()) > before + (long long)(c.fraction * bytes.size())) {
            kill(server.Pid(), c.signal);
            stopped = true;
         }
         if (!gSystem->AccessPathName("dead.status"))
            break;
         usleep(200);
      }
      watch.Continue();
      const double at = watch.RealTime();
      watch.Continue();
      while (gSystem->AccessPathName("dead.status") && watch.RealTime() < 300) {
         watch.Continue();
         usleep(100000);
      }
      const double seconds = watch.RealTime() - at;
      if (c.signal == SIGSTOP)
         kill(server.Pid(), SIGCONT);
      const std::string out = ReadFile("dead.out");
      std::cout << c.what << ": at " << at << " s" << (stopped ? "" : " (too late: the command had ended)")
                << ", the command ended " << seconds << " s later with " << ReadFile("dead.status") << out;
      EXPECT_TRUE(stopped);
      EXPECT_EQ(std::atoi(ReadFile("dead.status").c_str()), 2);
      // A read and a close, each bounded by --timeout, whatever the number of keys and folders.
      EXPECT_TRUE(seconds < 25);
      EXPECT_TRUE(ErrorLines(out).size() == 1 && Contains(out, "Error in <CompareRuns>: cannot read " + url + ": "));
   }
}

} // namespace

void test_compare_runs_remote_waits()
{
   WriteCompareRun("runs/same.root", ECompareRun::kSame);
   DeadServerIsOneError();
   ClosedPortEndsInTime();
   Finish("test_compare_runs_remote_waits");
}
