// The files a published page shows: its pictures and pad data lie in the
// generation folder that the page names, "<stem>.files/gen??????/".
#ifndef DRAWLIST_PAGE_FILES_H
#define DRAWLIST_PAGE_FILES_H

// Include after TestHarness.h (ReadFile).

#include "TPRegexp.h"
#include "TObjArray.h"
#include "TObjString.h"

#include <string>

namespace dltest {

/// The generation folder the page "<stem>.html" shows ("" without a page).
inline std::string ShownGeneration(const std::string &stem)
{
   const std::string page = ReadFile(stem + ".html");
   TPRegexp gen("\\.files/(gen[A-Za-z0-9]{6})/");
   TObjArray *m = gen.MatchS(page.c_str());
   std::string found = m && m->GetEntriesFast() > 1 ? static_cast<TObjString *>(m->At(1))->GetString().Data() : "";
   delete m;
   return found;
}

/// The path of `file` ("canvas.png", "pad3.png", "pad3.js") as the page
/// "<stem>.html" shows it, relative to the publishing folder.
inline std::string ShownFile(const std::string &stem, const std::string &file)
{
   return stem + ".files/" + ShownGeneration(stem) + "/" + file;
}

} // namespace dltest

#endif
