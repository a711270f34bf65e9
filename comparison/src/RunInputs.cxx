#include "../inc/RunInputs.h"

#include "TEnv.h"
#include "TError.h"
#include "TFile.h"
#include "TROOT.h"
#include "TSystem.h"
#include "TVirtualMutex.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <unistd.h>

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

/// Whether ROOT would read `path` as more than a file name: TFile expands
/// "$VAR", "~" and, with any of "*?[]{}", drops ')' (TSystem::ExpandPathName);
/// its URL parsing takes "#..." for an anchor and "?..." for options.
bool RootReadsIntoPath(const std::string &path)
{
   return path.find_first_of("$~*?[]{}#") != std::string::npos;
}

/// The descriptors that name files opened by OpenLocalAsNamed, kept open
/// while the file is: ROOT goes back to the name (TFile::GetSize).
std::map<TFile *, int> &NamingDescriptors()
{
   static std::map<TFile *, int> fds;
   return fds;
}

/// Opens the local file `path` as the user named it: such a name is opened
/// here and ROOT is given the open file's /proc/self/fd name, which it takes
/// as it is. ROOT's own messages then name that path; ours name the user's.
TFile *OpenLocalAsNamed(const std::string &path)
{
   if (!RootReadsIntoPath(path))
      return TFile::Open(path.c_str(), "READ");
   const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
   if (fd < 0)
      return nullptr;
   TFile *f = TFile::Open(TString::Format("/proc/self/fd/%d", fd), "READ");
   if (f)
      NamingDescriptors()[f] = fd;
   else
      ::close(fd);
   return f;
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
   const bool remote = location.find("://") != std::string::npos;
   TFile *f = remote ? TFile::Open(location.c_str(), "READ") : OpenLocalAsNamed(location);
   if (!f || f->IsZombie()) {
      error = "cannot read " + location + ": no readable ROOT file there";
      CloseRunFile(f);
      return nullptr;
   }
   if (f->TestBit(TFile::kRecovered)) {
      error = "cannot use " + location + ": the file is damaged (not closed properly; ROOT had to recover its keys)";
      CloseRunFile(f);
      return nullptr;
   }
   return f;
}

void CloseRunFile(TFile *f)
{
   if (!f)
      return;
   f->Close();
   // A remote file whose connection broke is no longer "open" to TFile::Close,
   // which then leaves it in ROOT's list of files: the end of the session
   // would close it again after its deletion.
   {
      R__LOCKGUARD(gROOTMutex);
      gROOT->GetListOfFiles()->Remove(f);
   }
   delete f;
   auto it = NamingDescriptors().find(f);
   if (it != NamingDescriptors().end()) {
      ::close(it->second);
      NamingDescriptors().erase(it);
   }
}

} // namespace CompareRunsLib

namespace CompareRunsLib {

void BoundRemoteWaits(int seconds, bool given)
{
   // XRootD's client waits out a connection window before each retry: two
   // attempts in half the time each, then every request bounded by the whole.
   const struct {
      const char *root, *xrootd;
      int value;
   } settings[] = {
      {"NetXNG.RequestTimeout", "XRD_REQUESTTIMEOUT", seconds},
      {"NetXNG.ConnectionWindow", "XRD_CONNECTIONWINDOW", std::max(1, seconds / 2)},
      {"NetXNG.ConnectionRetry", "XRD_CONNECTIONRETRY", 2},
      // Timeouts are looked at every 15 s by default: a 5 s bound would be 15.
      {"NetXNG.TimeoutResolution", "XRD_TIMEOUTRESOLUTION", 1},
   };
   for (const auto &s : settings) {
      // TNetXNGFile applies a NetXNG.* value unless its XRD_* variable is set.
      if (given)
         setenv(s.xrootd, std::to_string(s.value).c_str(), 1);
      else if (gSystem->Getenv(s.xrootd) || gEnv->Lookup(s.root))
         continue;
      gEnv->SetValue(s.root, s.value);
   }
   // A stream's silence (60 s by default) has no NetXNG.* setting: XRootD's
   // client reads it from the environment when it starts, at the first
   // remote open of the process.
   setenv("XRD_STREAMTIMEOUT", std::to_string(seconds).c_str(), given);
}

namespace {

struct THeldMessage {
   Int_t level;
   Bool_t abort;
   std::string location, text;
};

struct THeld {
   ErrorHandlerFunc_t old = nullptr;
   std::vector<THeldMessage> messages;
};

THeld &Held()
{
   static THeld held;
   return held;
}

bool FromXrootd(const THeldMessage &m)
{
   return m.level >= kError && m.location.compare(0, 11, "TNetXNGFile") == 0;
}

void SayAsBefore(Int_t level, Bool_t abort, const char *location, const char *msg)
{
   (Held().old ? Held().old : DefaultErrorHandler)(level, abort, location, msg);
}

void HoldMessage(Int_t level, Bool_t abort, const char *location, const char *msg)
{
   if (level >= kFatal || abort) {
      SayAsBefore(level, abort, location, msg);
      return;
   }
   Held().messages.push_back({level, abort, location ? location : "", msg ? msg : ""});
}

} // namespace

TRemoteMessages::TRemoteMessages(bool remote) : fActive(remote)
{
   if (!fActive)
      return;
   THeld &h = Held();
   h.messages.clear();
   h.old = SetErrorHandler(&HoldMessage);
}

TRemoteMessages::~TRemoteMessages()
{
   if (fActive)
      SetErrorHandler(Held().old);
}

std::string TRemoteMessages::Failure() const
{
   if (fActive)
      for (const THeldMessage &m : Held().messages)
         if (FromXrootd(m))
            return m.text;
   return "";
}

std::string TRemoteMessages::First() const
{
   return fActive && !Held().messages.empty() ? Held().messages.front().text : "";
}

void TRemoteMessages::Release()
{
   if (!fActive)
      return;
   fActive = false;
   THeld &h = Held();
   SetErrorHandler(h.old);
   for (const THeldMessage &m : h.messages)
      SayAsBefore(m.level, m.abort, m.location.c_str(), m.text.c_str());
   h.messages.clear();
}

} // namespace CompareRunsLib
