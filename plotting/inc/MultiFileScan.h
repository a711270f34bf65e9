// Collecting histograms of matching names from every open ROOT file.
//
// DrawFList and DrawF2List share this scan: each file of ROOT's list of open
// files becomes current in turn and feeds one selection; the files in which
// at least one histogram passed the tests are the contributing files, whose
// position in `FitFiles` (the file index) is fixed for the whole call.
#ifndef DRAWLIST_MULTIFILESCAN_H
#define DRAWLIST_MULTIFILESCAN_H

#include "HistSelection.h"

#include <vector>

class TDirectory;

namespace DrawListLib {

class TMultiFileScan {
public:
   /// `procedure` names the caller in ROOT's messages.
   TMultiFileScan(const char *procedure, const Char_t *pattern, const Char_t *ctitle, ESelectionVariant variant);

   /// Scans the open files, printing the "No. input files ", "File " and
   /// "Add " lines. Returns NF, the number of selected names; 0 ends the call.
   Int_t Run();

   Int_t NFiles() const { return Int_t(FitFiles.size()); }

   THistSelection sel;
   std::vector<TDirectory *> FitFiles; ///< contributing files, in the order of ROOT's list

private:
   const char *fProcedure;
};

} // namespace DrawListLib

#endif
