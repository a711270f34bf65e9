// The files a published page shows: its pictures and pad data lie in the
// generation folder that the page names, "<stem>.files/gen??????/".
#ifndef DRAWLIST_PAGE_FILES_H
#define DRAWLIST_PAGE_FILES_H

// Include after TestHarness.h (ReadFile).

#include "../../common/inc/HtmlText.h"

#include "TPRegexp.h"
#include "TObjArray.h"
#include "TObjString.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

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

/// What is wrong with the page "<folder>/<stem>.html" and the files it shows,
/// "" when nothing: the page is whole, every picture and pad data script it
/// names is there, whole (a PNG ends with its IEND chunk, a script with
/// ";\n") and of one generation. `files` gets how many it names.
inline std::string PageProblems(const std::string &folder, const std::string &stem, int *files = nullptr)
{
   const std::string page = ReadFile(folder + "/" + stem + ".html");
   if (page.empty())
      return "no page " + stem + ".html";
   std::string problems;
   if (page.rfind("<!DOCTYPE html>", 0) != 0 || page.size() < 8 || page.compare(page.size() - 8, 8, "</html>\n") != 0 ||
       page.find("</html>") != page.size() - 8)
      problems += "page not whole; ";
   std::set<std::string> generations;
   int named = 0;
   for (const char *attr : {" src=\"", " data-json=\""}) {
      for (size_t p = page.find(attr); p != std::string::npos; p = page.find(attr, p + 1)) {
         const size_t b = p + strlen(attr);
         const std::string file = DrawListLib::UrlUnescape(page.substr(b, page.find('"', b) - b));
         if (file.rfind(stem + ".files/", 0) != 0)
            continue;
         ++named;
         generations.insert(file.substr(0, file.find('/', stem.size() + 7)));
         const std::string bytes = ReadFile(folder + "/" + file);
         const bool png = file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0;
         const bool whole = png ? bytes.rfind("\x89PNG", 0) == 0 && bytes.size() > 12 &&
                                     bytes.compare(bytes.size() - 8, 4, "IEND") == 0
                                : bytes.size() > 2 && bytes.compare(bytes.size() - 2, 2, ";\n") == 0;
         if (!whole)
            problems += file + (bytes.empty() ? " missing; " : " not whole; ");
      }
   }
   if (generations.size() != 1)
      problems += "pictures of " + std::to_string(generations.size()) + " generations; ";
   if (files)
      *files = named;
   return problems;
}

/// Every file and folder under `folder`, recursively, as "<folder>/<path>";
/// folders that are links are listed, not entered.
inline std::vector<std::string> TreeEntries(const std::string &folder)
{
   std::vector<std::string> entries;
   if (void *dir = gSystem->OpenDirectory(folder.c_str())) {
      while (const char *e = gSystem->GetDirEntry(dir)) {
         const std::string name = e;
         if (name == "." || name == "..")
            continue;
         const std::string path = folder + "/" + name;
         entries.push_back(path);
         FileStat_t st;
         if (gSystem->GetPathInfo(path.c_str(), st) == 0 && R_ISDIR(st.fMode) && !st.fIsLink)
            for (const std::string &inner : TreeEntries(path))
               entries.push_back(inner);
      }
      gSystem->FreeDirectory(dir);
   }
   return entries;
}

/// Every name under `folder`, recursively, that a temporary of a write carries.
inline std::vector<std::string> LeftTemporaries(const std::string &folder)
{
   std::vector<std::string> left;
   for (const std::string &path : TreeEntries(folder))
      if (path.find(".part", path.rfind('/') + 1) != std::string::npos)
         left.push_back(path);
   return left;
}

/// The link targets of an index page, in order.
inline std::vector<std::string> IndexLinks(const std::string &html)
{
   std::vector<std::string> links;
   for (size_t p = html.find("<li><a href=\""); p != std::string::npos; p = html.find("<li><a href=\"", p + 1)) {
      size_t b = p + 13;
      links.push_back(html.substr(b, html.find('"', b) - b));
   }
   return links;
}

} // namespace dltest

#endif
