// What the comparison is doing, told on the console as it works: a line per
// stage with the time since the start, and on long stages a count. On a
// terminal the count is rewritten in place; elsewhere (a CI log, a file) it
// is a plain line at each tenth of the stage, with no control codes at all.
#ifndef DRAWLIST_RUNPROGRESS_H
#define DRAWLIST_RUNPROGRESS_H

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

namespace CompareRunsLib {

class TRunProgress {
public:
   /// Lines go to `out` (the standard error); `terminal`: whether it is one.
   TRunProgress(std::FILE *out, bool terminal, bool quiet = false);
   /// Tells of the standard error, as the command's console has it.
   static TRunProgress ForConsole(bool quiet);

   /// A new stage: "[  1.2 s] comparing 20000 histograms".
   void Stage(const std::string &what);
   /// `done` of `total` of the stage's `what` are finished.
   void Count(const char *what, size_t done, size_t total);
   /// The current count line, if one is open, is ended.
   void EndCount();

private:
   std::string Elapsed() const;

   std::FILE *fOut;
   bool fTerminal, fQuiet;
   std::chrono::steady_clock::time_point fStart;
   std::string fCounting;     ///< what the open count counts; empty: none
   size_t fShownTenth = 0;    ///< off a terminal: the last tenth printed
   std::chrono::steady_clock::time_point fShownAt;
};

} // namespace CompareRunsLib

#endif
