/*
 * Prints progress with the time since construction, either as whole stage lines or as a running
 * counter. fCounting holds the name of the open counter and is empty when there is none; Stage and
 * a counter of another name first close it through EndCount, so that new text does not land on its
 * line.
 */
#include "../inc/RunProgress.h"

#include <unistd.h>

namespace CompareRunsLib {

TRunProgress::TRunProgress(std::FILE *out, bool terminal, bool quiet)
   : fOut(out), fTerminal(terminal), fQuiet(quiet), fStart(std::chrono::steady_clock::now()), fShownAt(fStart)
{
}

TRunProgress TRunProgress::ForConsole(bool quiet)
{
   return TRunProgress(stderr, ::isatty(STDERR_FILENO) == 1, quiet);
}

std::string TRunProgress::Elapsed() const
{
   const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - fStart).count();
   char buf[32];
   std::snprintf(buf, sizeof buf, "[%6.1f s] ", s);
   return buf;
}

void TRunProgress::Stage(const std::string &what)
{
   if (fQuiet)
      return;
   EndCount();
   std::fprintf(fOut, "%s%s\n", Elapsed().c_str(), what.c_str());
   std::fflush(fOut);
}

void TRunProgress::Count(const char *what, size_t done, size_t total)
{
   if (fQuiet || total == 0)
      return;
   const auto now = std::chrono::steady_clock::now();
   const bool fresh = fCounting != what;
   if (fresh) {
      EndCount();
      fCounting = what;
      fShownTenth = 0;
   }
   if (fTerminal) {
      // Rewritten in place at most ten times a second, and at the end.
      if (!fresh && done < total && now - fShownAt < std::chrono::milliseconds(100))
         return;
      // The carriage return goes back to the line's start, and the escape sequence clears what a
      // longer earlier text left behind.
      std::fprintf(fOut, "\r%s  %s %zu of %zu\033[K", Elapsed().c_str(), what, done, total);
   } else {
      // Off a terminal a line appears per new tenth: 37 of 200 is tenth 1, and 39 prints nothing
      // more.
      const size_t tenth = done * 10 / total;
      if (tenth <= fShownTenth && !(fresh && done == 0))
         return;
      fShownTenth = tenth;
      std::fprintf(fOut, "%s  %s %zu of %zu\n", Elapsed().c_str(), what, done, total);
   }
   fShownAt = now;
   std::fflush(fOut);
}

void TRunProgress::EndCount()
{
   if (fCounting.empty())
      return;
   if (fTerminal)
      std::fputc('\n', fOut);
   fCounting.clear();
   std::fflush(fOut);
}

} // namespace CompareRunsLib
