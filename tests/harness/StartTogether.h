// For test sessions started side by side: each says it is ready and waits
// until every one is, so that what they do next overlaps.
#ifndef DRAWLIST_START_TOGETHER_H
#define DRAWLIST_START_TOGETHER_H

#include "TString.h"
#include "TSystem.h"

/// Marks the session `tag` ready in the working folder ("ready_<tag>") and
/// waits until `sessions` are; never for ever: after a minute it goes ahead.
inline void StartTogether(const char *tag, int sessions)
{
   gSystem->Exec(Form("touch ready_%s", tag));
   for (int waited = 0; waited < 30000; ++waited) {
      int ready = 0;
      if (void *dir = gSystem->OpenDirectory(".")) {
         while (const char *e = gSystem->GetDirEntry(dir))
            ready += TString(e).BeginsWith("ready_");
         gSystem->FreeDirectory(dir);
      }
      if (ready >= sessions)
         return;
      gSystem->Sleep(2);
   }
}

#endif
