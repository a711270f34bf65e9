// The runs of a comparison: a ROOT file, a root:// URL of one, or a local
// folder whose ROOT files (in sub-folders too) are matched with the other
// runs' by their paths relative to it.
#ifndef DRAWLIST_RUNINPUTS_H
#define DRAWLIST_RUNINPUTS_H

#include "Rtypes.h"

#include <string>
#include <vector>

class TFile;

namespace CompareRunsLib {

struct TRunFile {
   std::string rel;      ///< relative to the folder run; empty for a file run
   std::string location; ///< what TFile::Open is given
};

/// The files of run `arg`, sorted by relative path; `folder` tells its kind.
/// False, with `error` said, when it is neither a readable file nor a folder.
bool ListRunFiles(const std::string &arg, bool &folder, std::vector<TRunFile> &files, std::string &error);

/// Opens a run's file for reading; null, with `error` said, for a file ROOT
/// cannot open, a zombie, or a damaged file whose keys ROOT had to recover.
/// A local path ROOT would read more into than a name ("$VAR", "~", "#", "?",
/// ...) is opened as it is written.
TFile *OpenRunFile(const std::string &location, std::string &error);

/// Closes and deletes a file of OpenRunFile.
void CloseRunFile(TFile *file);

/// Bounds the waits of remote opens and reads (XRootD's connection window and
/// retries, its request timeout) to about `seconds`, through ROOT's NetXNG.*
/// settings. With `given` false (the default of 30 s) a setting the user
/// made, in the environment (XRD_REQUESTTIMEOUT, XRD_CONNECTIONWINDOW, ...)
/// or in ROOT's resource files, is kept.
void BoundRemoteWaits(int seconds, bool given);

/// Holds ROOT's messages while a remote file is opened and read: when the
/// server failed (XRootD's client said so), `Failure()` is the first of its
/// messages and the others are dropped, so that a dead server gives one
/// Error per file, not one per key; else `Release()` says them as ROOT would.
/// Does nothing for a local file.
class TRemoteMessages {
public:
   explicit TRemoteMessages(bool remote);
   ~TRemoteMessages();
   TRemoteMessages(const TRemoteMessages &) = delete;
   TRemoteMessages &operator=(const TRemoteMessages &) = delete;

   /// The first message of XRootD's client, or empty.
   std::string Failure() const;
   /// The first message held, or empty.
   std::string First() const;
   /// Says the held messages through the handler in place before, and stops holding.
   void Release();

private:
   bool fActive = false;
};

} // namespace CompareRunsLib

#endif
