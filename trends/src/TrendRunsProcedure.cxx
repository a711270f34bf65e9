/*
 * Runs a whole trend from option text to exit status. RunTrendRuns gathers and orders the runs,
 * takes the summaries it can from the cache, has the others made locally or on a Dask scheduler,
 * and feeds them run by run into a table. Once the table is settled, the pages, result files and
 * console text are all written from it. Vectors indexed by a run's position tie the steps
 * together, so the run list must keep its order once it is numbered. RunSummaryJson is the entry
 * for summarising a single run.
 */
#include "../inc/TrendRunsProcedure.h"
#include "../inc/DaskSummaries.h"
#include "../inc/ParallelSummaries.h"
#include "../inc/RunIdentity.h"
#include "../inc/SummaryCache.h"
#include "../inc/TrendOptions.h"
#include "../inc/TrendPages.h"
#include "../inc/TrendWriters.h"

#include "../../comparison/inc/CompareOptions.h"
#include "../../common/inc/FileWriter.h"

#include "TError.h"
#include "TSystem.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace TrendLib {

namespace {

const char *kWho = "TrendRuns";

// The result of mkdir is not looked at: if the folder could not be made, the write fails and its
// false reaches the caller.
bool WriteResultFile(const std::string &path, const std::string &text)
{
   const TString folder = gSystem->GetDirName(path.c_str());
   if (gSystem->AccessPathName(folder))
      gSystem->mkdir(folder, kTRUE);
   return DrawListLib::WriteFileReplacing(path.c_str(), text, "TrendRuns");
}

// False means the file could not be opened; an empty file is read as empty text and counts as
// success.
bool ReadText(const std::string &path, std::string &text)
{
   std::ifstream in(path);
   if (!in)
      return false;
   std::stringstream ss;
   ss << in.rdbuf();
   text = ss.str();
   return true;
}

/// The reference run: --reference names a run by its path or its number.
bool FindReference(const std::vector<TTrendRun> &runs, const std::string &given, int &index, std::string &error)
{
   // Without --reference the first run after ordering is the reference.
   index = 0;
   if (given.empty())
      return true;
   // Numbers are compared as text, so "412" finds run 412 but "0412" does not. The first run that
   // matches by path or number wins.
   for (size_t i = 0; i < runs.size(); ++i)
      if (runs[i].location == given || std::to_string(runs[i].number) == given) {
         index = int(i);
         return true;
      }
   error = "--reference " + given + " is none of the runs (give its path or its run number)";
   return false;
}

} // namespace

// Errors in the options travel inside the JSON, in the summary's error field, so the caller parses
// one format whether or not the run was read. Null pointers count as empty text.
std::string RunSummaryJson(const char *run, const char *reference, const char *options)
{
   TTrendOptions opt;
   std::string error;
   if (!ParseTrendOptions(CompareRunsLib::SplitOptionWords(options ? options : ""), opt, error)) {
      TRunSummary s;
      s.location = run ? run : "";
      s.error = error;
      return SummaryToJson(s);
   }
   return SummaryToJson(SummariseRun(run ? run : "", reference ? reference : "", opt.summary));
}

// Returns 0 when the trend passes, 1 when a point fails or a run is unreadable, and 2 when the
// trend could not be made or an output could not be written.
Int_t RunTrendRuns(const char *runsText, const char *options)
{
   const std::vector<std::string> words = CompareRunsLib::SplitOptionWords(options ? options : "");
   // Looked for before the options are parsed, so help is shown even next to an invalid option.
   for (const std::string &w : words)
      if (w == "--help" || w == "-h") {
         std::cout << TrendUsage() << std::flush;
         return 0;
      }
   TTrendOptions opt;
   std::string error;
   if (!ParseTrendOptions(words, opt, error)) {
      Error(kWho, "%s", error.c_str());
      return 2;
   }
   TTrendTable table;
   table.k = opt.k;
   // Number and label are still blank here. Runs from the file are appended to the same list, and
   // NumberAndOrderRuns then treats both sources together.
   for (const std::string &r : CompareRunsLib::SplitCandidates(runsText ? runsText : ""))
      table.runs.push_back({r, 0, "", false});
   if (!opt.runsFile.empty()) {
      std::string text;
      if (!ReadText(opt.runsFile, text)) {
         Error(kWho, "cannot read the runs file %s", opt.runsFile.c_str());
         return 2;
      }
      if (!ParseRunList(text, opt.runsFile, table.runs, error)) {
         Error(kWho, "%s", error.c_str());
         return 2;
      }
   }
   if (!NumberAndOrderRuns(table.runs, opt.runNumberRegex, error)) {
      Error(kWho, "%s", error.c_str());
      return 2;
   }
   // Must come before FindReference, which gives index 0 for an empty --reference; with no runs
   // that index would point at nothing.
   if (table.runs.empty()) {
      Error(kWho, "no run to trend (see --help)");
      return 2;
   }
   if (!FindReference(table.runs, opt.reference, table.reference, error)) {
      Error(kWho, "%s", error.c_str());
      return 2;
   }
   const std::string reference = table.runs[table.reference].location;

   // A cached summary counts for the run's identity, the reference's and the summary options.
   const std::string context = "\n" + ReadRunIdentity(reference).Key() + "\n" + opt.summary.Fingerprint() + "\n" +
                               kSummaryFormat;
   const std::string cacheFolder = TSummaryCache::FolderOf(opt.out);
   TSummaryCache cache;
   cache.Load(cacheFolder);
   std::vector<std::string> keys;
   std::vector<TRunSummary> summaries(table.runs.size());
   std::vector<bool> found(table.runs.size(), false);
   std::vector<std::string> toRead;
   // Maps a result back to its run. If runs 1 and 3 of four are not cached, this holds {1, 3}, and
   // made[1] belongs to summaries[3]. Results are therefore expected in the order of toRead.
   std::vector<size_t> toReadIndex;
   for (size_t r = 0; r < table.runs.size(); ++r) {
      keys.push_back(ReadRunIdentity(table.runs[r].location).Key() + context);
      const std::string *s = cache.Find(keys.back());
      // Kept bytes that are no summary are only a miss.
      if (s && SummaryFromBytes(*s, summaries[r])) {
         found[r] = true;
      } else {
         toRead.push_back(table.runs[r].location);
         toReadIndex.push_back(r);
      }
   }
   std::vector<std::string> made;
   if (!toRead.empty()) {
      // With a scheduler the option words are passed on as text, while the local path takes the
      // parsed options. A failure of the Dask step as a whole ends the trend; a failure of one run
      // is carried in its summary.
      if (!opt.scheduler.empty()) {
         if (!SummariseOnDask(opt.scheduler, toRead, reference, opt.summaryWords, opt.out + "/trend.data", made))
            return 2;
      } else {
         made = SummariseInParallel(toRead, reference, opt.summary, opt.jobs);
      }
   }
   for (size_t i = 0; i < made.size(); ++i) {
      TRunSummary &s = summaries[toReadIndex[i]];
      // A result that cannot be parsed becomes that run's error, and the other runs still go into
      // the trend.
      if (!SummaryFromJson(made[i], s, error))
         s.error = error;
      // Swapping with an empty string releases the memory at once, which clear() need not do.
      std::string().swap(made[i]);
   }
   Info(kWho, "%zu runs: %zu summaries kept in %s, %zu runs read", table.runs.size(),
        table.runs.size() - toRead.size(), cacheFolder.c_str(), toRead.size());

   // Summaries go one at a time into the table's columns.
   TTrendTableBuilder builder(table);
   for (size_t r = 0; r < table.runs.size(); ++r) {
      TRunSummary &s = summaries[r];
      // A run that could not be read is read again next time.
      if (s.error.empty())
         cache.Put(keys[r], found[r] ? *cache.Find(keys[r]) : SummaryToBytes(s));
      builder.Add(int(r), s);
      // The summary is now in the table and, if good, in the cache, so its memory is released
      // before the next run is handled.
      s = TRunSummary();
   }
   // Known only after Add has filled runErrors. Another unreadable run is merely reported, but
   // without the reference there is no trend.
   if (!table.runErrors[table.reference].empty()) {
      Error(kWho, "the reference run %s cannot be read: %s", reference.c_str(), table.runErrors[table.reference].c_str());
      return 2;
   }
   // Has to wait for the last Add, because a band without a rule is computed from the values of
   // all runs.
   builder.Settle(opt.rules);
   bool written = cache.Store(cacheFolder);
   // &= does not short-circuit, so one failed output does not keep the others from being written;
   // the failure still turns the status into 2.
   if (opt.pages)
      written &= WriteTrendPages(table, opt.out, opt.jobs);
   if (!opt.json.empty())
      written &= WriteResultFile(opt.json, TrendJsonText(table));
   if (!opt.csv.empty())
      written &= WriteResultFile(opt.csv, TrendCsvText(table));
   if (!opt.junit.empty())
      written &= WriteResultFile(opt.junit, TrendJunitText(table));
   if (!opt.markdown.empty())
      written &= WriteResultFile(opt.markdown, TrendMarkdownText(table));
   if (opt.pages)
      std::cout << "report: " << opt.out << "/trends.html" << std::endl;
   std::cout << TrendConsoleText(table) << std::flush;
   return written ? table.Status() : 2;
}

} // namespace TrendLib
