// Every histogram of a ROOT file, in nested folders too, by its path inside
// the file ("calib/hPed"). Keys are judged by their class before anything is
// read; of several cycles of a name the newest counts.
#ifndef DRAWLIST_HISTOGRAMWALK_H
#define DRAWLIST_HISTOGRAMWALK_H

#include <functional>
#include <string>
#include <utility>
#include <vector>

class TDirectory;
class TKey;

namespace CompareRunsLib {

struct THistogramKey {
   std::string path; ///< "calib/hPed"
   TKey *key;        ///< owned by its directory
};

/// The histogram keys of `dir` and of every folder inside it, folders
/// walked in key order, each folder's histograms before its sub-folders'.
/// `stop`, when given, is asked before each folder is read: true ends the
/// walk (a remote file whose server failed).
std::vector<THistogramKey> ListHistogramKeys(TDirectory *dir, const std::function<bool()> &stop = {});

/// The keys of `dir` and its folders that are neither histograms nor
/// folders (trees, graphs, ...), by path, with their class names: a path that
/// is a histogram in one run and such an object in another is a failed row.
std::vector<std::pair<std::string, std::string>> ListOtherKeys(TDirectory *dir);

/// The folder part of a histogram's path: "calib" for "calib/hPed", "" for "hPed".
std::string FolderOf(const std::string &path);

} // namespace CompareRunsLib

#endif
