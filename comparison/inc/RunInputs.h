// The runs of a comparison: a ROOT file, a root:// URL of one, or a local
// folder whose ROOT files (in sub-folders too) are matched with the other
// runs' by their paths relative to it.
#ifndef DRAWLIST_RUNINPUTS_H
#define DRAWLIST_RUNINPUTS_H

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
TFile *OpenRunFile(const std::string &location, std::string &error);

} // namespace CompareRunsLib

#endif
