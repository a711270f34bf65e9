// Keeps a selection's array free of dangling pointers while the slice step
// runs: TH2::FitSlicesY deletes the objects of its output names ("%s_1",
// "%s_2", ...) in the current directory, and DrawList may have selected them.
#ifndef DRAWLIST_SELECTIONCLEANUPGUARD_H
#define DRAWLIST_SELECTIONCLEANUPGUARD_H

#include "TObjArray.h"
#include "TROOT.h"

namespace DrawListLib {

/// While it lives, the array is on ROOT's list of cleanups and its entries are
/// marked for cleanup, so ROOT nulls the entry of an object it deletes; the
/// pad loop passes over null entries.
class TSelectionCleanupGuard {
public:
   explicit TSelectionCleanupGuard(TObjArray &array) : fArray(array)
   {
      for (Int_t i = 0; i < fArray.GetEntriesFast(); i++)
         if (TObject *obj = fArray.UncheckedAt(i))
            obj->SetBit(kMustCleanup);
      gROOT->GetListOfCleanups()->Add(&fArray);
   }
   ~TSelectionCleanupGuard() { gROOT->GetListOfCleanups()->Remove(&fArray); }
   TSelectionCleanupGuard(const TSelectionCleanupGuard &) = delete;
   TSelectionCleanupGuard &operator=(const TSelectionCleanupGuard &) = delete;

private:
   TObjArray &fArray;
};

} // namespace DrawListLib

#endif
