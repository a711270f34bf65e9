#include "../inc/CompareRunsProcedure.h"
#include "../inc/CiAnnotations.h"
#include "../inc/CompareOptions.h"
#include "../inc/FileLabels.h"
#include "../inc/PairComparison.h"
#include "../inc/ComparisonPages.h"
#include "../inc/HistogramWalk.h"
#include "../inc/ReportFolder.h"
#include "../inc/ResultWriters.h"
#include "../inc/RunInputs.h"

#include "../../plotting/inc/KeyPrefetch.h"

#include "../../common/inc/FileWriter.h"
#include "../../publishing/inc/PageEngineName.h"

#include "TError.h"
#include "TFile.h"
#include "TH1.h"
#include "TKey.h"
#include "TROOT.h"
#include "TSystem.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <set>

namespace CompareRunsLib {

namespace {

const char *kWho = "CompareRuns";

/// The longest wait, in seconds, for a remote file's server by default (--timeout).
const int kRemoteWait = 30;

/// The open files of the runs, closed when the comparison ends.
class TOpenFiles {
public:
   ~TOpenFiles() { CloseAll(); }
   /// Closes every file, the histograms read from them going with them.
   void CloseAll()
   {
      // All out of ROOT's list of files first (as each Close would take it):
      // closing one deletes its histograms, and each deletion would walk
      // every other run's objects, quadratic in the histograms compared.
      for (TFile *f : fFiles)
         gROOT->GetListOfFiles()->Remove(f);
      for (TFile *f : fFiles)
         CloseRunFile(f);
      fFiles.clear();
   }
   /// Closes one of the files.
   void Close(TFile *f)
   {
      fFiles.erase(std::remove(fFiles.begin(), fFiles.end(), f), fFiles.end());
      CloseRunFile(f);
   }
   TFile *Open(const std::string &location, std::string &error)
   {
      TFile *f = OpenRunFile(location, error);
      if (f)
         fFiles.push_back(f);
      return f;
   }

private:
   std::vector<TFile *> fFiles;
};

/// The histograms of one file of a run, by path, in walking order; those of
/// a remote file read ahead.
struct TFileHistograms {
   TFile *file = nullptr;
   std::vector<THistogramKey> keys;
   std::map<std::string, TKey *> byPath;
   std::map<std::string, std::string> others; ///< paths of objects that are no histograms, by class name
   // Filled for remote files only. A null value records a key that gave no histogram, so it is not
   // read again.
   std::map<TKey *, TH1 *> readAhead;
};

// Gives null for a null key, a failed read or an object that is no TH1, so callers have one case
// to check.
TH1 *ReadKey(TKey *key)
{
   TObject *obj = key ? key->ReadObj() : nullptr;
   return obj && obj->InheritsFrom(TH1::Class()) ? static_cast<TH1 *>(obj) : nullptr;
}

// Looks among the keys read ahead first and falls back to a direct read, so callers need not know
// whether the file is remote.
TH1 *ReadHistogram(const TFileHistograms &f, TKey *key)
{
   auto it = f.readAhead.find(key);
   return it != f.readAhead.end() ? it->second : ReadKey(key);
}

/// Over a remote file each key read is a round trip: the selected keys are
/// fetched in one vectored request (the procedure library's TKeyPrefetch)
/// and read from it at once. A server that stops answering ends the reading
/// at the first key it fails.
void ReadRemoteAhead(TFileHistograms &f, const std::string &rel, const TCompareOptions &opt,
                     const TRemoteMessages &messages)
{
   if (!DrawListLib::TKeyPrefetch::IsRemote(f.file))
      return;
   std::vector<TKey *> keys;
   for (const THistogramKey &k : f.keys)
      if (opt.Selected(rel.empty() ? k.path : rel + ":" + k.path))
         keys.push_back(k.key);
   DrawListLib::TKeyPrefetch prefetch(f.file, keys);
   for (TKey *key : keys) {
      f.readAhead[key] = ReadKey(key);
      if (!f.readAhead[key] && !messages.Failure().empty())
         return;
   }
}

/// Opens a run's file and lists its histograms (a remote file's selected
/// ones read ahead); false with `error` said when it cannot be read, once
/// for the file whatever the number of its keys.
bool ReadKeys(TOpenFiles &files, const std::string &location, const std::string &rel, const TCompareOptions &opt,
              TFileHistograms &out, std::string &error)
{
   TRemoteMessages messages(location.find("://") != std::string::npos);
   out.file = files.Open(location, error);
   if (!out.file) {
      if (!messages.First().empty())
         error = "cannot read " + location + ": " + messages.First();
      return false;
   }
   out.keys = ListHistogramKeys(out.file, [&messages] { return !messages.Failure().empty(); });
   for (const THistogramKey &k : out.keys)
      out.byPath[k.path] = k.key;
   if (messages.Failure().empty())
      for (const auto &o : ListOtherKeys(out.file))
         out.others.insert(o);
   if (messages.Failure().empty())
      ReadRemoteAhead(out, rel, opt, messages);
   if (!messages.Failure().empty()) {
      error = "cannot read " + location + ": the server failed: " + messages.Failure();
      // Closed while its messages are held: a server that stopped answering fails the close too.
      files.Close(out.file);
      out = TFileHistograms();
      return false;
   }
   messages.Release();
   return true;
}

/// Counts the page engine's Errors while it lives: each is a file of the
/// report that could not be written, even where the page was.
class TWriteFailures {
public:
   TWriteFailures()
   {
      Failures() = 0;
      Old() = SetErrorHandler(&Count);
   }
   ~TWriteFailures() { SetErrorHandler(Old()); }
   TWriteFailures(const TWriteFailures &) = delete;
   TWriteFailures &operator=(const TWriteFailures &) = delete;
   int Said() const { return Failures(); }

private:
   static int &Failures()
   {
      static int n = 0;
      return n;
   }
   static ErrorHandlerFunc_t &Old()
   {
      static ErrorHandlerFunc_t old = nullptr;
      return old;
   }
   static void Count(Int_t level, Bool_t abort, const char *location, const char *msg)
   {
      if (level >= kError && location && std::strcmp(location, DrawListLib::kPageEngine) == 0)
         ++Failures();
      (Old() ? Old() : DefaultErrorHandler)(level, abort, location, msg);
   }
};

// Builds the id used for selection, thresholds, row paths and the map of sets: file a.root and
// path dir/h give a.root:dir/h, an empty file name gives just dir/h.
std::string Identity(const std::string &file, const std::string &inFile)
{
   return file.empty() ? inFile : file + ":" + inFile;
}

/// The stem of a run for the report folder's name: "run2" of "data/run2.root" or "data/run2/".
std::string RunStem(const std::string &arg)
{
   std::string s = arg;
   while (s.size() > 1 && s.back() == '/')
      s.pop_back();
   s = gSystem->BaseName(s.c_str());
   // The size must exceed 5, so a name that is only ".root" is not cut to nothing.
   if (s.size() > 5 && s.compare(s.size() - 5, 5, ".root") == 0)
      s.erase(s.size() - 5);
   // Other characters become underscores to keep the folder name plain: "run 2+a" gives "run_2_a".
   std::string clean;
   for (char c : s)
      clean += (isalnum((unsigned char)c) || c == '-' || c == '_' || c == '.') ? c : '_';
   return clean.empty() ? "run" : clean;
}

/// The runs' labels, reference first: DrawFList's labels of the runs as given.
std::vector<std::string> RunLabelsOf(const std::string &reference, const std::vector<std::string> &candidates)
{
   std::vector<TString> runs{reference.c_str()};
   for (const std::string &c : candidates)
      runs.push_back(c.c_str());
   std::vector<std::string> labels;
   for (const TString &l : DrawListLib::FileLabels(runs))
      labels.push_back(l.Data());
   return labels;
}

/// A new folder in the working directory named after the runs' labels
/// (two "tpc.root" of run1/ and run2/: "compare-run1-vs-run2").
std::string NewReportFolder(const std::vector<std::string> &labels, const std::vector<std::string> &candidates)
{
   std::string base = "compare-" + RunStem(labels[0]) + "-vs-" + RunStem(labels[1]);
   if (candidates.size() > 1)
      base += "-and-" + std::to_string(candidates.size() - 1) + "-more";
   for (int n = 1;; ++n) {
      const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
      if (gSystem->AccessPathName(name.c_str()))
         return name;
   }
}

bool WriteResultFile(const std::string &path, const std::string &text)
{
   const TString folder = gSystem->GetDirName(path.c_str());
   if (gSystem->AccessPathName(folder))
      gSystem->mkdir(folder, kTRUE);
   return DrawListLib::WriteFileReplacing(path.c_str(), text, kWho);
}

} // namespace

Int_t RunCompareRuns(const char *reference, const char *candidates, const char *options)
{
   TCompareOptions opt;
   std::string error;
   for (const std::string &w : SplitOptionWords(options ? options : ""))
      if (w == "--help" || w == "-h") {
         std::cout << CompareUsage() << std::flush;
         return 0;
      }
   if (!ParseCompareOptions(SplitOptionWords(options ? options : ""), opt, error)) {
      Error(kWho, "%s", error.c_str());
      return 2;
   }
   const std::string ref = reference ? reference : "";
   const std::vector<std::string> cands = SplitCandidates(candidates ? candidates : "");
   if (ref.empty() || cands.empty()) {
      Error(kWho, "a reference and at least one candidate are needed (see --help)");
      return 2;
   }
   const std::vector<std::string> labels = RunLabelsOf(ref, cands);
   // Where the report goes is settled before anything is read or written.
   TReportFolder folder(opt.pages ? (opt.out.empty() ? NewReportFolder(labels, cands) : opt.out) : "");
   if (opt.pages && !folder.Check(error)) {
      Error(kWho, "%s", error.c_str());
      return 2;
   }
   BoundRemoteWaits(opt.timeout > 0 ? opt.timeout : kRemoteWait, opt.timeout > 0);

   TRunProgress progress = TRunProgress::ForConsole(opt.quiet);
   progress.Stage("reading the reference " + ref);
   bool refFolder = false;
   std::vector<TRunFile> refFiles;
   if (!ListRunFiles(ref, refFolder, refFiles, error)) {
      Error(kWho, "%s", error.c_str());
      return 2;
   }
   TOpenFiles open;
   std::map<std::string, TFileHistograms> refByFile;
   // In a folder run, a file that cannot be read is a failed row of its own
   // and the other files are compared; a file run has nothing else to compare.
   std::map<std::string, std::string> refBroken;
   for (const TRunFile &f : refFiles) {
      if (!ReadKeys(open, f.location, f.rel, opt, refByFile[f.rel], error)) {
         Error(kWho, "%s", error.c_str());
         if (!refFolder)
            return 2;
         refBroken[f.rel] = error;
         refByFile.erase(f.rel);
      }
   }

   TComparisonReport report;
   report.reference = ref;
   report.candidates = cands;
   report.tests = opt.tests;
   report.strict = opt.strict;
   report.allowMissing = opt.allowMissing;
   report.labels = labels;

   // One set per path, in the reference's order, then paths only candidates have.
   std::vector<THistogramSet> sets;
   std::map<std::string, size_t> setOf;
   auto setFor = [&](const std::string &file, const std::string &inFile) -> THistogramSet & {
      const std::string id = Identity(file, inFile);
      auto it = setOf.find(id);
      if (it != setOf.end())
         return sets[it->second];
      setOf[id] = sets.size();
      sets.emplace_back();
      sets.back().file = file;
      sets.back().inFile = inFile;
      sets.back().candidates.assign(cands.size(), nullptr);
      sets.back().rows.assign(cands.size(), -1);
      return sets.back();
   };
   std::map<std::string, TH1 *> refRead;
   auto refHistogram = [&](const std::string &file, const std::string &inFile) -> TH1 * {
      const std::string id = Identity(file, inFile);
      auto it = refRead.find(id);
      if (it != refRead.end())
         return it->second;
      TH1 *h = ReadHistogram(refByFile[file], refByFile[file].byPath[inFile]);
      refRead[id] = h;
      return h;
   };

   for (size_t c = 0; c < cands.size(); ++c) {
      bool folder = false;
      std::vector<TRunFile> candFiles;
      if (!ListRunFiles(cands[c], folder, candFiles, error)) {
         Error(kWho, "%s", error.c_str());
         return 2;
      }
      if (folder != refFolder) {
         Error(kWho, "%s is a %s and the reference %s a %s: compare files with files, folders with folders",
               cands[c].c_str(), folder ? "folder" : "file", ref.c_str(), refFolder ? "folder" : "file");
         return 2;
      }
      progress.Stage("comparing " + cands[c] + " with the reference");
      std::map<std::string, TFileHistograms> candByFile;
      std::map<std::string, std::string> candBroken;
      for (const TRunFile &f : candFiles) {
         if (!ReadKeys(open, f.location, f.rel, opt, candByFile[f.rel], error)) {
            Error(kWho, "%s", error.c_str());
            if (!folder)
               return 2;
            candBroken[f.rel] = error;
            candByFile.erase(f.rel);
         }
      }
      std::set<std::string> fileNames;
      for (auto &f : refByFile)
         fileNames.insert(f.first);
      for (auto &f : candByFile)
         fileNames.insert(f.first);
      for (auto &f : refBroken)
         fileNames.insert(f.first);
      for (auto &f : candBroken)
         fileNames.insert(f.first);
      int inCommon = 0, broken = 0;
      // The paths of both sides, counted as they are compared.
      size_t pathsInAll = 0, pathsDone = 0;
      for (const std::string &file : fileNames) {
         auto rf = refByFile.find(file);
         auto cf = candByFile.find(file);
         if (rf != refByFile.end())
            pathsInAll += rf->second.keys.size();
         if (cf != candByFile.end())
            for (const THistogramKey &k : cf->second.keys)
               pathsInAll += rf == refByFile.end() || !rf->second.byPath.count(k.path);
      }
      for (const std::string &file : fileNames) {
         auto rb = refBroken.find(file), cb = candBroken.find(file);
         if (rb != refBroken.end() || cb != candBroken.end()) {
            // The file's row: its reason, in every report.
            THistogramRow row;
            row.path = file;
            row.file = file;
            row.candidate = int(c);
            row.status = ERowStatus::kFail;
            row.reason = rb != refBroken.end() ? "reference: " + rb->second : cb->second;
            SettleRow(row, opt.strict, opt.allowMissing);
            report.rows.push_back(row);
            ++broken;
            continue;
         }
         auto rf = refByFile.find(file);
         auto cf = candByFile.find(file);
         std::vector<std::string> paths;
         if (rf != refByFile.end())
            for (const THistogramKey &k : rf->second.keys)
               paths.push_back(k.path);
         if (cf != candByFile.end())
            for (const THistogramKey &k : cf->second.keys)
               if (rf == refByFile.end() || !rf->second.byPath.count(k.path))
                  paths.push_back(k.path);
         for (const std::string &inFile : paths) {
            if (++pathsDone % 200 == 0)
               progress.Count("histograms", pathsDone, pathsInAll);
            const std::string id = Identity(file, inFile);
            if (!opt.Selected(id))
               continue;
            TKey *ck = cf == candByFile.end() ? nullptr : cf->second.byPath.count(inFile) ? cf->second.byPath[inFile] : nullptr;
            const bool inRef = rf != refByFile.end() && rf->second.byPath.count(inFile);
            // A histogram's path holding another object on the other side.
            std::string odd;
            if (inRef && !ck && cf != candByFile.end() && cf->second.others.count(inFile))
               odd = "not a histogram: " + cf->second.others[inFile];
            else if (!inRef && ck && rf != refByFile.end() && rf->second.others.count(inFile))
               odd = "not a histogram in the reference: " + rf->second.others[inFile];
            THistogramRow row;
            row.path = id;
            row.file = file;
            row.inFile = inFile;
            row.candidate = int(c);
            THistogramSet &set = setFor(file, inFile);
            TH1 *rh = inRef ? refHistogram(file, inFile) : nullptr;
            TH1 *ch = ck ? ReadHistogram(cf->second, ck) : nullptr;
            set.reference = rh;
            set.candidates[c] = ch;
            const TH1 *any = rh ? rh : ch;
            if (any) {
               row.title = any->GetTitle();
               row.className = any->ClassName();
            }
            if (!odd.empty()) {
               ++inCommon;
               row.status = ERowStatus::kFail;
               row.reason = odd;
            } else if (!inRef) {
               row.status = ERowStatus::kMissingInReference;
            } else if (!ck) {
               row.status = ERowStatus::kMissingInCandidate;
            } else if (!rh || !ch) {
               // What cannot be read may have changed in any way: no pass for it.
               row.status = ERowStatus::kFail;
               row.reason = std::string(!rh ? "reference: " : "") + "cannot be read";
            } else {
               ++inCommon;
               std::vector<TTestSpec> specs;
               for (ETest t : opt.tests)
                  specs.push_back({t, opt.thresholds.For(t, id)});
               TPairResult pair = ComparePair(*rh, *ch, specs);
               row.tests = std::move(pair.tests);
               if (pair.status == EPairStatus::kOtherBinning) {
                  row.status = ERowStatus::kOtherBinning;
                  row.reason = pair.reason;
               }
            }
            SettleRow(row, opt.strict, opt.allowMissing);
            set.rows[c] = int(report.rows.size());
            report.rows.push_back(row);
         }
      }
      progress.Count("histograms", pathsInAll, pathsInAll);
      progress.EndCount();
      if (inCommon == 0 && broken == 0) {
         Error(kWho, "%s and %s have no histogram in common%s", ref.c_str(), cands[c].c_str(),
               opt.select.empty() && opt.exclude.empty() ? "" : " among the selected ones");
         return 2;
      }
   }

   // Every output is tried; any that could not be written makes the status
   // 2, and the counts are printed all the same.
   bool written = true;
   if (opt.pages) {
      report.folder = folder.Path();
      TWriteFailures failures;
      if (!folder.Make(error)) {
         Error(kWho, "%s", error.c_str());
         written = false;
      } else {
         written = WriteComparisonPages(report, sets, opt.workers, folder, &progress) && failures.Said() == 0;
         folder.RemoveLocks();
      }
   }
   if (!opt.json.empty())
      written &= WriteResultFile(opt.json, JsonText(report));
   if (!opt.junit.empty())
      written &= WriteResultFile(opt.junit, JunitText(report));
   if (!opt.markdown.empty())
      written &= WriteResultFile(opt.markdown, MarkdownText(report, ReportLinks(report.folder, opt.markdown)));
   // What closing says (a remote server gone quiet) comes before the counts.
   sets.clear();
   refRead.clear();
   open.CloseAll();
   progress.Stage("done");
   // The counts come last: a CI log's tail tells the result.
   if (!report.folder.empty())
      std::cout << "report: " << report.folder << "/compare.html" << std::endl;
   if (AnnotationsWanted(opt.annotations))
      std::cout << AnnotationLines(report);
   std::cout << ConsoleText(report);
   std::cout.flush();
   for (const THistogramRow &row : report.rows)
      report.unreadableFiles += row.inFile.empty() && row.status == ERowStatus::kFail;
   // A file that could not be read ends the run as an error, its reports written.
   return written && report.unreadableFiles == 0 ? report.Status() : 2;
}

} // namespace CompareRunsLib
