/*
 * Finds the ROOT files of a run and opens them for reading. A run is a URL, a single file or a
 * folder searched with its subfolders; in a folder each file also gets its path relative to the
 * top, while a single file has an empty one. Failures come back as a false or null result with the
 * reason in the error string.
 */
#include "../inc/RunInputs.h"

#include "TFile.h"
#include "TSystem.h"

#include <algorithm>
#include <functional>

namespace CompareRunsLib {

namespace {

bool IsRootFileName(const std::string &name)
{
   // A file called just ".root" has no stem and does not count.
   return name.size() > 5 && name.compare(name.size() - 5, 5, ".root") == 0;
}

void ListFolder(const std::string &top, const std::string &rel, std::vector<TRunFile> &files, int depth)
{
   const std::string here = rel.empty() ? top : top + "/" + rel;
   void *dir = gSystem->OpenDirectory(here.c_str());
   if (!dir || depth > 64)
      return;
   std::vector<std::string> names;
   while (const char *e = gSystem->GetDirEntry(dir))
      if (std::string(e) != "." && std::string(e) != "..")
         names.push_back(e);
   // The names are copied and the folder closed before descending, so deep trees do not pile up
   // open handles.
   gSystem->FreeDirectory(dir);
   for (const std::string &name : names) {
      const std::string r = rel.empty() ? name : rel + "/" + name;
      FileStat_t st;
      // Entries that cannot be examined, such as dangling links, are passed over.
      if (gSystem->GetPathInfo((top + "/" + r).c_str(), st) != 0)
         continue;
      if (R_ISDIR(st.fMode))
         ListFolder(top, r, files, depth + 1);
      else if (IsRootFileName(name))
         files.push_back({r, top + "/" + r});
   }
}

} // namespace

bool ListRunFiles(const std::string &arg, bool &folder, std::vector<TRunFile> &files, std::string &error)
{
   files.clear();
   folder = false;
   // A URL names a file; TFile::Open says better what is wrong with it.
   if (arg.find("://") != std::string::npos) {
      files.push_back({"", arg});
      return true;
   }
   FileStat_t st;
   if (gSystem->GetPathInfo(arg.c_str(), st) != 0) {
      error = "cannot find the run " + arg + ": no such file or folder";
      return false;
   }
   if (!R_ISDIR(st.fMode)) {
      files.push_back({"", arg});
      return true;
   }
   folder = true;
   std::string top = arg;
   // Keeps double slashes out of the locations, but leaves the root folder "/" intact.
   while (top.size() > 1 && top.back() == '/')
      top.pop_back();
   ListFolder(top, "", files, 0);
   // Folder entries come in no fixed order; sorting makes the list repeatable.
   std::sort(files.begin(), files.end(), [](const TRunFile &a, const TRunFile &b) { return a.rel < b.rel; });
   if (files.empty()) {
      error = "the folder " + arg + " holds no ROOT file (*.root)";
      return false;
   }
   return true;
}

TFile *OpenRunFile(const std::string &location, std::string &error)
{
   TFile *f = TFile::Open(location.c_str(), "READ");
   if (!f || f->IsZombie()) {
      error = "cannot read " + location + ": no readable ROOT file there";
      delete f;
      return nullptr;
   }
   if (f->TestBit(TFile::kRecovered)) {
      error = "cannot use " + location + ": the file is damaged (not closed properly; ROOT had to recover its keys)";
      delete f;
      return nullptr;
   }
   return f;
}

} // namespace CompareRunsLib
