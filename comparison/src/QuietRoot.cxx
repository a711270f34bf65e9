/*
 * Swaps ROOT's error handler for one that counts warnings and errors instead of printing them, for
 * as long as the object lives, and keeps the first as text.
 */
#include "../inc/QuietRoot.h"

namespace CompareRunsLib {

namespace {

struct TComplaints {
   int count = 0;
   std::string first;
};

TComplaints &Complaints()
{
   // One count per thread, shared by the objects on it: constructing another starts it again.
   static thread_local TComplaints c;
   return c;
}

void Handler(Int_t level, Bool_t abort, const char *location, const char *msg)
{
   // Passed on, so that a fatal error still aborts.
   if (level >= kFatal || abort) {
      DefaultErrorHandler(level, abort, location, msg);
      return;
   }
   if (level < kWarning)
      return;
   TComplaints &c = Complaints();
   if (c.count++ == 0) {
      c.first = std::string(location ? location : "") + ": " + (msg ? msg : "");
      // ROOT ends some messages with a line end: no part of a reason.
      while (!c.first.empty() && (c.first.back() == '\n' || c.first.back() == ' '))
         c.first.pop_back();
   }
}

} // namespace

TQuietRoot::TQuietRoot() : fOld(SetErrorHandler(&Handler))
{
   Complaints() = TComplaints();
}

TQuietRoot::~TQuietRoot()
{
   // Nested objects must end in reverse order, or a stale handler is put back.
   SetErrorHandler(fOld);
}

bool TQuietRoot::Complained() const
{
   return Complaints().count > 0;
}

std::string TQuietRoot::First() const
{
   return Complaints().first;
}

} // namespace CompareRunsLib
