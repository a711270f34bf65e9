// The comparison command run as a user runs it: drawlist-compare from the
// project's environment, each argument passed as it is (shell-quoted), its
// standard output and error in order, its exit status and how long it took.
#ifndef DRAWLIST_COMPARECOMMAND_H
#define DRAWLIST_COMPARECOMMAND_H

#include "TestHarness.h"

#include "TStopwatch.h"
#include "TSystem.h"

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace dltest {

struct TCommandRun {
   int status = -1;   ///< the exit status; -1 when killed by a signal
   std::string out;   ///< standard output and error, in order
   double seconds = 0;
};

inline std::string SourceTree()
{
   // This file is tests/harness/CompareCommand.h.
   return std::string(gSystem->DirName(gSystem->DirName(gSystem->DirName(__FILE__))));
}

inline std::string ShellQuote(const std::string &s)
{
   return "'" + Replace(s, "'", "'\\''") + "'";
}

/// Runs drawlist-compare with `args`; `prefix` goes before it on the shell's
/// line (an "env -u ..." for instance).
inline TCommandRun CompareCommand(const std::vector<std::string> &args, const std::string &prefix = "")
{
   std::string cmd = prefix + ShellQuote(SourceTree() + "/.venv/bin/drawlist-compare");
   for (const std::string &a : args)
      cmd += " " + ShellQuote(a);
   cmd += " 2>&1";
   TCommandRun r;
   TStopwatch watch;
   watch.Start();
   FILE *p = popen(cmd.c_str(), "r");
   char buf[4096];
   while (p && fgets(buf, sizeof buf, p))
      r.out += buf;
   const int st = p ? pclose(p) : -1;
   r.seconds = watch.RealTime();
   r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
   return r;
}

inline std::string LastLine(const std::string &out)
{
   std::vector<std::string> l = Lines(out);
   return l.empty() ? "" : l.back();
}

/// The lines of `out` that are ROOT's Error messages.
inline std::vector<std::string> ErrorLines(const std::string &out)
{
   std::vector<std::string> errors;
   for (const std::string &l : Lines(out))
      if (l.compare(0, 9, "Error in ") == 0)
         errors.push_back(l);
   return errors;
}

} // namespace dltest

#endif
