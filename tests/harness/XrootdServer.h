// A real XRootD server for the tests of remote files: Debian's xrootd, started
// on a free loopback port, exporting a fresh folder, as an unprivileged user.
//
//   dltest::XrootdServer server;                 // started and answering, or !server.IsUp()
//   WriteSomething(server.Path("run1/tpc.root"));   // a file in the exported folder
//   TFile::Open(server.Url("run1/tpc.root").c_str());
//
// The server is stopped by its process id when the object goes (Stop() stops
// it earlier), and it dies with the test process if that crashes first: it is
// started with the parent's death as its signal to end. xrootd refuses to run
// as root; under root the child becomes Debian's xrootd user (or nobody)
// itself before exec, instead of through xrootd's -R, because a change of user
// after the death signal is set would clear it. Nothing listens but
// on 127.0.0.1: xrootd has no setting for its address, so a small preloaded
// library (xrootd_loopback_bind.c, built here) turns its wildcard bind into a
// loopback one.
#ifndef DRAWLIST_XROOTD_SERVER_H
#define DRAWLIST_XROOTD_SERVER_H

#include "TSystem.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// grp.h does not parse in the interpreter; this is its one declaration needed.
extern "C" int setgroups(size_t, const gid_t *);

namespace dltest {

class XrootdServer {
public:
   /// The URL path under which the folder is exported; it does not exist on
   /// this host, so ROOT cannot shortcut a root:// URL to a local open.
   static const char *ExportPath() { return "/store/drawlist"; }

   XrootdServer()
   {
      // Failures of a vanished server must come back in seconds, not after
      // XrdCl's default retries of two minutes each.
      setenv("XRD_CONNECTIONRETRY", "1", 0);
      setenv("XRD_CONNECTIONWINDOW", "2", 0);
      setenv("XRD_REQUESTTIMEOUT", "10", 0);
      setenv("XRD_STREAMTIMEOUT", "10", 0);
      if (!MakeFolders() || !BuildShim())
         return;
      for (int attempt = 0; attempt < 3 && !fUp; ++attempt)
         fUp = Start();
   }

   ~XrootdServer()
   {
      Stop();
      if (!fTop.empty())
         gSystem->Exec(("rm -rf '" + fTop + "'").c_str());
   }

   XrootdServer(const XrootdServer &) = delete;
   XrootdServer &operator=(const XrootdServer &) = delete;

   bool IsUp() const { return fUp; }
   int Port() const { return fPort; }
   int Pid() const { return fPid; }
   /// What the server printed and logged, for a failed start.
   std::string Log() const { return ReadAll(fRun + "/xrootd.out") + ReadAll(fRun + "/drawlist/xrootd.log"); }

   /// The local path of `rel` inside the exported folder (its folders made).
   std::string Path(const std::string &rel) const
   {
      const std::string p = fData + "/" + rel;
      const size_t slash = p.rfind('/');
      gSystem->mkdir(p.substr(0, slash).c_str(), kTRUE);
      return p;
   }

   /// "root://127.0.0.1:PORT//store/drawlist/", the URL of the exported folder.
   std::string BaseUrl() const { return "root://127.0.0.1:" + std::to_string(fPort) + "/" + ExportPath() + "/"; }

   /// The root:// URL of `rel`; the exported files are made readable for the server first.
   std::string Url(const std::string &rel) const
   {
      gSystem->Exec(("chmod -R a+rX '" + fTop + "/export'").c_str());
      return BaseUrl() + rel;
   }

   /// The local addresses (hexadecimal, as /proc/net/tcp{,6} gives them) that
   /// listen on the server's port.
   std::vector<std::string> ListeningAddresses() const
   {
      std::vector<std::string> found;
      char port[8];
      snprintf(port, sizeof port, ":%04X", fPort);
      for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
         std::ifstream in(table);
         std::string line;
         std::getline(in, line); // the header
         while (std::getline(in, line)) {
            char local[64] = "", remote[64] = "", state[8] = "";
            int slot = 0;
            if (sscanf(line.c_str(), "%d: %63s %63s %7s", &slot, local, remote, state) != 4)
               continue;
            const std::string addr = local;
            // State 0A is LISTEN.
            if (std::string(state) == "0A" && addr.size() > 5 && addr.compare(addr.size() - 5, 5, port) == 0)
               found.push_back(addr.substr(0, addr.size() - 5));
         }
      }
      return found;
   }

   /// Stops the server by its process id: SIGTERM, then SIGKILL after 5 s.
   void Stop()
   {
      if (fPid <= 0)
         return;
      kill(fPid, SIGTERM);
      for (int i = 0; i < 100 && !Reaped(); ++i)
         usleep(50000);
      if (!Reaped()) {
         kill(fPid, SIGKILL);
         waitpid(fPid, nullptr, 0);
      }
      fPid = -1;
      fUp = false;
   }

private:
   static std::string ReadAll(const std::string &path)
   {
      std::ifstream in(path);
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
   }

   bool Reaped()
   {
      int status = 0;
      const pid_t r = waitpid(fPid, &status, WNOHANG);
      return r == fPid || (r < 0 && errno == ECHILD && kill(fPid, 0) != 0);
   }

   /// Folders left by fixtures whose process died before it could clean up
   /// (a crash); each folder's name carries the process id that made it.
   static void RemoveStaleFolders()
   {
      const std::string tmp = gSystem->TempDirectory();
      void *dir = gSystem->OpenDirectory(tmp.c_str());
      std::vector<std::string> stale;
      while (const char *e = dir ? gSystem->GetDirEntry(dir) : nullptr) {
         int pid = 0;
         if (sscanf(e, "drawlist_xrootd_%d_", &pid) == 1 && pid > 0 && kill(pid, 0) != 0 && errno == ESRCH)
            stale.push_back(tmp + "/" + e);
      }
      if (dir)
         gSystem->FreeDirectory(dir);
      for (const std::string &path : stale)
         gSystem->Exec(("rm -rf '" + path + "'").c_str());
   }

   bool MakeFolders()
   {
      RemoveStaleFolders();
      std::string tmpl =
         std::string(gSystem->TempDirectory()) + "/drawlist_xrootd_" + std::to_string(getpid()) + "_XXXXXX";
      std::vector<char> buf(tmpl.begin(), tmpl.end());
      buf.push_back('\0');
      if (!mkdtemp(buf.data()))
         return false;
      fTop = buf.data();
      chmod(fTop.c_str(), 0755);
      fData = fTop + "/export" + ExportPath();
      fRun = fTop + "/run";
      gSystem->mkdir(fData.c_str(), kTRUE);
      gSystem->mkdir(fRun.c_str(), kTRUE);
      gSystem->Exec(("chmod -R 0755 '" + fTop + "'").c_str());
      // xrootd refuses to run as root: it runs as Debian's xrootd user (or nobody).
      if (geteuid() == 0) {
         UserGroup_t *user = gSystem->GetUserInfo("xrootd");
         if (!user)
            user = gSystem->GetUserInfo("nobody");
         if (!user)
            return false;
         fUid = user->fUid;
         fGid = user->fGid;
         delete user;
         if (chown(fRun.c_str(), fUid, fGid) != 0)
            return false;
      }
      std::ofstream cfg(fTop + "/xrootd.cfg");
      cfg << "all.export " << ExportPath() << "\n"
          << "oss.localroot " << fTop << "/export\n"
          << "all.adminpath " << fRun << "\n"
          << "all.pidpath " << fRun << "\n";
      return bool(cfg);
   }

   bool BuildShim()
   {
      const std::string src = std::string(gSystem->DirName(__FILE__)) + "/xrootd_loopback_bind.c";
      fShim = fTop + "/loopback_bind.so";
      const std::string cmd = "cc -shared -fPIC -O2 -o '" + fShim + "' '" + src + "' -ldl";
      return gSystem->Exec(cmd.c_str()) == 0 && !gSystem->AccessPathName(fShim.c_str());
   }

   static int FreePort()
   {
      const int s = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      a.sin_port = 0;
      socklen_t len = sizeof a;
      int port = -1;
      if (s >= 0 && bind(s, (sockaddr *)&a, sizeof a) == 0 && getsockname(s, (sockaddr *)&a, &len) == 0)
         port = ntohs(a.sin_port);
      if (s >= 0)
         close(s);
      return port;
   }

   static bool Answers(int port)
   {
      const int s = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      a.sin_port = htons(port);
      const bool ok = s >= 0 && connect(s, (sockaddr *)&a, sizeof a) == 0;
      if (s >= 0)
         close(s);
      return ok;
   }

   bool Start()
   {
      fPort = FreePort();
      if (fPort <= 0)
         return false;
      const std::string exe = "/usr/bin/xrootd";
      const std::string cfg = fTop + "/xrootd.cfg", log = fRun + "/xrootd.log", port = std::to_string(fPort);
      std::vector<std::string> args = {exe, "-c", cfg, "-p", port, "-l", log, "-n", "drawlist"};
      // The server gets a plain environment: ROOT's library path would load
      // the wheel's own XRootD libraries into Debian's server.
      std::vector<std::string> env = {"PATH=/usr/bin:/bin", "LD_PRELOAD=" + fShim, "HOME=" + fRun};
      std::vector<char *> argv, envp;
      for (std::string &s : args)
         argv.push_back(&s[0]);
      argv.push_back(nullptr);
      for (std::string &s : env)
         envp.push_back(&s[0]);
      envp.push_back(nullptr);
      const std::string outPath = fRun + "/xrootd.out";
      const pid_t parent = getpid();
      fflush(stdout);
      fflush(stderr);
      const pid_t pid = fork();
      if (pid < 0)
         return false;
      if (pid == 0) {
         // The child: drop to the server's user, then ask to die with the
         // test process (the request survives exec, not a change of user).
         if (fUid != uid_t(-1) &&
             (setgroups(0, nullptr) != 0 || setgid(fGid) != 0 || setuid(fUid) != 0))
            _exit(126);
         prctl(PR_SET_PDEATHSIG, SIGKILL);
         if (getppid() != parent)
            _exit(125);
         const int in = open("/dev/null", O_RDONLY);
         const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
         if (in >= 0)
            dup2(in, 0);
         if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
         }
         execve(exe.c_str(), argv.data(), envp.data());
         _exit(127);
      }
      fPid = pid;
      // Up when its port takes connections and its exported folder answers a
      // protocol request; a server that exits (port taken) is tried again.
      for (int i = 0; i < 200; ++i) {
         if (Reaped()) {
            fPid = -1;
            return false;
         }
         if (Answers(fPort)) {
            FileStat_t st;
            const std::string url = "root://127.0.0.1:" + port + "/" + ExportPath();
            if (gSystem->GetPathInfo(url.c_str(), st) == 0)
               return true;
         }
         usleep(50000);
      }
      Stop();
      return false;
   }

   std::string fTop, fData, fRun, fShim;
   uid_t fUid = uid_t(-1);
   gid_t fGid = gid_t(-1);
   int fPort = -1;
   pid_t fPid = -1;
   bool fUp = false;
};

} // namespace dltest

#endif
