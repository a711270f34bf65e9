#include "../inc/InterruptDeferral.h"

#include "TCollection.h"
#include "TSeqCollection.h"
#include "TSysEvtHandler.h"
#include "TSystem.h"

#include <csignal>
#include <vector>

namespace DrawListLib {

namespace {

int gDepth = 0;
volatile std::sig_atomic_t gNoted = 0;

/// Notes the interrupt; runs in the signal's context, so does nothing else.
class TInterruptNote : public TSignalHandler {
public:
   TInterruptNote() : TSignalHandler(kSigInterrupt, kFALSE) {}
   Bool_t Notify() override
   {
      gNoted = 1;
      return kTRUE;
   }
};

TInterruptNote *gNote = nullptr;
std::vector<TSignalHandler *> gDelayed;

/// ROOT's list of signal handlers changes only while SIGINT waits, so that
/// an interrupt never walks it half changed.
class TBlockInterrupt {
public:
   TBlockInterrupt()
   {
      sigset_t set;
      sigemptyset(&set);
      sigaddset(&set, SIGINT);
      sigprocmask(SIG_BLOCK, &set, &fOld);
   }
   ~TBlockInterrupt() { sigprocmask(SIG_SETMASK, &fOld, nullptr); }

private:
   sigset_t fOld;
};

} // namespace

TInterruptDeferral::TInterruptDeferral()
{
   if (gDepth++ > 0 || !gSystem)
      return;
   TBlockInterrupt block;
   gNoted = 0;
   gDelayed.clear();
   if (TSeqCollection *handlers = gSystem->GetListOfSignalHandlers()) {
      TIter next(handlers);
      while (TObject *obj = next()) {
         TSignalHandler *h = dynamic_cast<TSignalHandler *>(obj);
         if (h && h->GetSignal() == kSigInterrupt && h->IsActive()) {
            h->Delay();
            gDelayed.push_back(h);
         }
      }
   }
   gNote = new TInterruptNote;
   gNote->Add();
}

TInterruptDeferral::~TInterruptDeferral()
{
   if (--gDepth > 0 || !gNote)
      return;
   std::vector<TSignalHandler *> delayed;
   {
      TBlockInterrupt block;
      delete gNote; // its destructor takes it off ROOT's list
      gNote = nullptr;
      delayed.swap(gDelayed);
   }
   const bool noted = gNoted;
   gNoted = 0;
   if (delayed.empty()) {
      if (noted)
         std::raise(SIGINT);
      return;
   }
   // Each delayed handler acts now when it saw the interrupt meanwhile;
   // ROOT's prompt handler does not come back from it.
   for (TSignalHandler *h : delayed)
      h->HandleDelayedSignal();
}

bool TInterruptDeferral::Interrupted()
{
   return gNoted != 0;
}

} // namespace DrawListLib
