#include "../inc/Jsroot.h"
#include "../inc/PageEngineName.h"

#include "../../common/inc/FileWriter.h"
#include "../../common/inc/FolderLock.h"

#include "TError.h"
#include "TSystem.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace DrawListLib {

namespace {

const char *kRendererFile = "jsroot.min.js";
const char *kCopyFolder = "jsroot";

bool ReadWhole(const TString &path, std::string &bytes)
{
   std::ifstream in(path.Data(), std::ios::binary);
   if (!in)
      return false;
   bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
   return !in.bad();
}

/// Copies `from` to `to` unless `to` holds the same bytes already, so that a
/// republished page leaves the shared copy (and its date) alone. Anything but
/// a plain file at `to` (a link to a copy elsewhere) is replaced, not followed.
bool CopyIfChanged(const TString &from, const TString &to)
{
   std::string wanted, present;
   if (!ReadWhole(from, wanted))
      return false;
   FileStat_t st;
   if (IsPlainFile(to) && gSystem->GetPathInfo(to, st) == 0 && st.fSize == Long64_t(wanted.size()) && ReadWhole(to, present) &&
       present == wanted)
      return true;
   return WriteFileReplacing(to, wanted, kPageEngine);
}

/// Makes the copy's folder unless it exists; false, after a message that
/// says `page` is written with its static pictures only, when it cannot be
/// made, or is a link (never followed) or a file.
bool MakeCopyFolder(const TString &folder, const TString &page)
{
   struct stat st;
   if (::lstat(folder.Data(), &st) != 0) {
      if ((::mkdir(folder.Data(), kFolderMode) != 0 && errno != EEXIST) || ::lstat(folder.Data(), &st) != 0) {
         Error(kPageEngine, "cannot make the folder %s for JSROOT: %s; %s shows static pictures only",
               folder.Data(), std::strerror(errno), page.Data());
         return false;
      }
   }
   if (S_ISDIR(st.st_mode))
      return true;
   Warning(kPageEngine, "the folder %s for JSROOT is %s, which is not followed: %s shows static pictures only",
           folder.Data(), S_ISLNK(st.st_mode) ? "a symbolic link" : "no folder", page.Data());
   return false;
}

} // namespace

TString JsrootSourceFolder()
{
   if (const char *env = gSystem->Getenv("QTROOTGUI_JSROOT"))
      return env;
   // This file is publishing/src/Jsroot.cxx of the source tree, as
   // ACLiC compiles it from there; the npm set-up installs node_modules at the top.
   TString here = gSystem->DirName(__FILE__);
   return here + "/../../node_modules/jsroot/build";
}

TString ProvideJsroot(const TString &base, const TString &page)
{
   const TString source = JsrootSourceFolder();
   const TString script = source + "/" + kRendererFile;
   const TString license = source + "/../LICENSE";
   if (gSystem->AccessPathName(script, kReadPermission)) {
      Warning(kPageEngine, "JSROOT not found at %s (run scripts/setup.sh, or set QTROOTGUI_JSROOT): %s shows "
              "static pictures only", script.Data(), page.Data());
      return "";
   }
   const TString folder = base + kCopyFolder;
   if (!MakeCopyFolder(folder, page))
      return "";
   // One session at a time checks and copies, so that the temporaries a
   // killed session left can go without taking another's; without the lock
   // (its Error said why) the copy is still made, only nothing is cleaned.
   TFolderLock lock(base, TFolderLock::FileName(), kPageEngine);
   if (lock.IsLocked()) {
      RemoveLeftTemporaries(folder + "/" + kRendererFile);
      RemoveLeftTemporaries(folder + "/LICENSE");
   }
   if (!CopyIfChanged(script, folder + "/" + kRendererFile))
      return "";
   // JSROOT is MIT-licensed: its licence travels with every copy.
   if (!gSystem->AccessPathName(license, kReadPermission) && !CopyIfChanged(license, folder + "/LICENSE"))
      return "";
   return TString(kCopyFolder) + "/" + kRendererFile;
}

} // namespace DrawListLib
