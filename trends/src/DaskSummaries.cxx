/*
 * Hands the runs to the Python client in a JSON job file, waits for that client to finish in a
 * shell, then reads its result file, one JSON object per line. The helpers in the unnamed
 * namespace locate the source tree and the interpreter, quote the words of the command and make
 * paths usable from another working folder. Results are matched to runs by location text, so the
 * order of the result lines does not matter.
 */
#include "../inc/DaskSummaries.h"

#include "../../common/inc/FileWriter.h"

#include "TError.h"
#include "TSystem.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>

namespace TrendLib {

namespace {

// Strips the file name, src and trends from the path compiled in as __FILE__:
// /a/trends/src/DaskSummaries.cxx gives /a.
std::string SourceTop()
{
   return gSystem->DirName(gSystem->DirName(gSystem->DirName(__FILE__)));
}

std::string ShellQuote(const std::string &s)
{
   std::string out = "'";
   // A single quote cannot stand inside single quotes, so each one closes the string, adds an
   // escaped quote and reopens it: a'b becomes 'a'\''b'.
   for (char c : s)
      out += c == '\'' ? std::string("'\\''") : std::string(1, c);
   return out + "'";
}

/// The project's Python (which has ROOT and distributed), or DRAWLIST_PYTHON.
std::string Python()
{
   if (const char *p = std::getenv("DRAWLIST_PYTHON"))
      return p;
   const std::string own = SourceTop() + "/.venv/bin/python";
   // AccessPathName returns true when the path is not accessible, hence python3 in that case.
   return gSystem->AccessPathName(own.c_str(), kExecutePermission) ? "python3" : own;
}

/// Where a worker reads a run: a URL as it is, a local path made absolute
/// (the workers' working folders are not ours).
std::string ForWorkers(const std::string &location)
{
   if (location.empty() || location.find("://") != std::string::npos || location[0] == '/')
      return location;
   return std::string(gSystem->WorkingDirectory()) + "/" + location;
}

} // namespace

bool SummariseOnDask(const std::string &scheduler, const std::vector<std::string> &locations,
                     const std::string &reference, const std::vector<std::string> &summaryWords,
                     const std::string &workFolder, std::vector<std::string> &summaries)
{
   if (gSystem->AccessPathName(workFolder.c_str()))
      gSystem->mkdir(workFolder.c_str(), kTRUE);
   const std::string job = workFolder + "/dask-job.json", result = workFolder + "/dask-result.jsonl";
   nlohmann::ordered_json runs = nlohmann::ordered_json::array();
   // Each run is a pair: the location as given, under which its summary is looked up below, and
   // the path for the worker.
   for (const std::string &l : locations)
      runs.push_back({l, ForWorkers(l)});
   nlohmann::ordered_json j = {{"scheduler", scheduler}, {"source", SourceTop()}, {"reference", ForWorkers(reference)},
                               {"options", summaryWords}, {"runs", runs}};
   if (!DrawListLib::WriteFileReplacing(job.c_str(), j.dump(1) + "\n", "TrendRuns"))
      return false;
   // A result left by an earlier job must not be taken for this one's.
   gSystem->Unlink(result.c_str());
   const std::string cmd = ShellQuote(Python()) + " " + ShellQuote(SourceTop() + "/trends/python/dask_summaries.py") +
                           " " + ShellQuote(job) + " " + ShellQuote(result);
   const int rc = gSystem->Exec(cmd.c_str());
   if (rc != 0) {
      Error("TrendRuns", "the Dask cluster at %s did not summarise the runs (its client said why above)",
            scheduler.c_str());
      return false;
   }
   std::map<std::string, std::string> byLocation;
   std::ifstream in(result);
   std::string line;
   while (std::getline(in, line)) {
      try {
         const auto r = nlohmann::json::parse(line);
         byLocation[r.at("location").get<std::string>()] = r.at("summary").get<std::string>();
      } catch (const std::exception &e) {
         Error("TrendRuns", "a damaged line in %s: %s", result.c_str(), e.what());
         return false;
      }
   }
   summaries.clear();
   for (const std::string &l : locations) {
      auto it = byLocation.find(l);
      if (it == byLocation.end()) {
         Error("TrendRuns", "the Dask cluster gave no summary of %s", l.c_str());
         return false;
      }
      summaries.push_back(it->second);
   }
   return true;
}

} // namespace TrendLib
