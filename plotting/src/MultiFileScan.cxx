#include "../inc/MultiFileScan.h"

#include "TDirectory.h"
#include "TError.h"
#include "TROOT.h"
#include "TSeqCollection.h"

#include <iostream>

namespace DrawListLib {

TMultiFileScan::TMultiFileScan(const char *procedure, const Char_t *pattern, const Char_t *ctitle,
                               ESelectionVariant variant)
   : sel(pattern ? pattern : "", ctitle ? ctitle : "", variant), fProcedure(procedure)
{
}

Int_t TMultiFileScan::Run()
{
   // An expression PCRE refused has been reported by ROOT: the files are
   // still listed and made current in turn, and nothing is selected.
   TSeqCollection *files = gROOT->GetListOfFiles();
   if (!files)
      return 0;
   const Int_t nn = files->GetSize();
   std::cout << "No. input files " << nn << std::endl;
   if (nn == 0)
      return 0;
   FitFiles.reserve(nn);

   TIter next(files);
   while (TObject *entry = next()) {
      std::cout << "File " << entry->GetName() << std::endl;
      // A file that could not be read has no trustworthy lists, and must not
      // be left as the current directory.
      TDirectory *file = dynamic_cast<TDirectory *>(entry);
      if (!file || file->IsZombie()) {
         Warning(fProcedure, "%s is not a readable file: passed over", entry->GetName());
         continue;
      }
      file->cd();
      Int_t nh = 0;
      if (!sel.Collect(file, nh) || nh <= 0)
         continue;
      std::cout << "Add " << NFiles() << "\t" << file->GetName() << "\t" << nh << std::endl;
      FitFiles.push_back(file);
   }
   return sel.NF();
}

} // namespace DrawListLib
