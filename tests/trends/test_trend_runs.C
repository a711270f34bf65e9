// drawlist-trend as a study or a CI job runs it, from the project's
// environment: 30 runs where one histogram's mean moves by ten standard
// errors in one run only fail that histogram in that run and nothing else,
// in every output; the summaries kept in the output folder spare reading
// again what has not changed; the edge cases (an unreadable run, a missing
// histogram, NaN contents, one run only, a run number given twice), runs on
// an XRootD server, and the errors that end with status 2.
#include "../harness/TestHarness.h"
#include "../harness/TrendFixture.h"
#include "../harness/XrootdServer.h"

#include "TXMLEngine.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <set>
#include <sys/wait.h>

using namespace dltest;

namespace {

std::string Source()
{
   return gSystem->DirName(gSystem->DirName(gSystem->DirName(__FILE__)));
}

std::string ShellQuote(const std::string &s)
{
   return "'" + Replace(s, "'", "'\\''") + "'";
}

struct TRun {
   int status = -1;
   std::string out;
};

TRun Trend(const std::vector<std::string> &args)
{
   std::string cmd = ShellQuote(Source() + "/.venv/bin/drawlist-trend");
   for (const std::string &a : args)
      cmd += " " + ShellQuote(a);
   cmd += " 2>&1";
   TRun r;
   FILE *p = popen(cmd.c_str(), "r");
   char buf[4096];
   while (p && fgets(buf, sizeof buf, p))
      r.out += buf;
   const int st = p ? pclose(p) : -1;
   r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
   return r;
}

/// "trk/hPt mean 1017" of each console line "FAIL trk/hPt mean run 1017 (...): ...", in order.
std::vector<std::string> FailTriples(const std::string &out)
{
   std::vector<std::string> t;
   for (const std::string &l : Lines(out))
      if (l.compare(0, 5, "FAIL ") == 0) {
         std::istringstream w(l.substr(5));
         std::string hist, quantity, run, number;
         w >> hist >> quantity >> run >> number;
         t.push_back(hist + " " + quantity + " " + number);
      }
   return t;
}

/// How many runs the procedure read, from its Info line ("... N runs read").
int RunsRead(const std::string &out)
{
   for (const std::string &l : Lines(out)) {
      const size_t at = l.find(" runs read");
      if (l.find("Info in <TrendRuns>") == 0 && at != std::string::npos) {
         const size_t b = l.rfind(", ", at);
         return std::atoi(l.substr(b + 2, at - b - 2).c_str());
      }
   }
   return -1;
}

nlohmann::json Json(const std::string &path)
{
   return nlohmann::json::parse(ReadFile(path), nullptr, false);
}

std::vector<std::string> RunFiles(int n, int first = 1000)
{
   std::vector<std::string> files;
   for (int i = 0; i < n; ++i)
      files.push_back("runs/run" + std::to_string(first + i) + ".root");
   return files;
}

void WriteRuns()
{
   for (int i = 0; i < 30; ++i) {
      TTrendRunSpec spec;
      spec.seed = 100 + i;
      if (i == 17)
         spec.ptShift = TenStandardErrors();
      WriteTrendRun("runs/run" + std::to_string(1000 + i) + ".root", spec);
   }
}

/// The failing triples of the JSON results, the CSV, JUnit and Markdown.
std::set<std::string> JsonFailures(const nlohmann::json &j)
{
   std::set<std::string> f;
   for (const auto &x : j["failing"])
      f.insert(x["histogram"].get<std::string>() + " " + x["quantity"].get<std::string>() + " " +
               std::to_string(x["run"].get<long long>()));
   return f;
}

std::set<std::string> CsvFailures(const std::string &text)
{
   std::set<std::string> f;
   for (const std::string &l : Lines(text)) {
      std::vector<std::string> c;
      std::stringstream ss(l);
      std::string cell;
      while (std::getline(ss, cell, ','))
         c.push_back(cell);
      if (c.size() >= 10 && c[9] == "fail")
         f.insert(c[3] + " " + c[4] + " " + c[0]);
   }
   return f;
}

void AcceptanceAndOutputs()
{
   std::vector<std::string> args = RunFiles(30);
   for (const char *a : {"--out", "trend", "--json", "trend.json", "--csv", "trend.csv", "--junit", "trend.xml",
                         "--markdown", "trend.md"})
      args.push_back(a);
   const TRun r = Trend(args);
   EXPECT_EQ(r.status, 1);
   // That histogram and that run only: its mean and the fitted mean (par1) of its Gaussian.
   const std::vector<std::string> triples = FailTriples(r.out);
   for (const std::string &t : triples)
      EXPECT_TRUE(t == "trk/hPt mean 1017" || t == "trk/hPt par1 1017");
   EXPECT_TRUE(!triples.empty() && triples[0].rfind("trk/hPt ", 0) == 0);
   EXPECT_TRUE(std::find(triples.begin(), triples.end(), "trk/hPt mean 1017") != triples.end());
   EXPECT_TRUE(Contains(r.out, "trend FAILED: 30 runs (0 unreadable), 3 histograms"));
   if (triples.size() < 1 || triples.size() > 2)
      std::cerr << r.out << std::endl;

   // Every output says the same, from the same table.
   const std::set<std::string> console(triples.begin(), triples.end());
   const nlohmann::json j = Json("trend.json");
   EXPECT_TRUE(JsonFailures(j) == console);
   EXPECT_EQ(j["status"].get<int>(), 1);
   EXPECT_EQ(j["runs"].size(), size_t(30));
   EXPECT_TRUE(CsvFailures(ReadFile("trend.csv")) == console);
   EXPECT_EQ(Lines(ReadFile("trend.csv")).size(), size_t(1 + 30 * j["series"].size()));
   TXMLEngine xml;
   XMLDocPointer_t doc = xml.ParseFile("trend.xml");
   EXPECT_TRUE(doc != nullptr);
   if (doc) {
      XMLNodePointer_t top = xml.DocGetRootElement(doc);
      EXPECT_EQ(xml.GetIntAttr(top, "failures"), int(console.size()));
      xml.FreeDoc(doc);
   }
   const std::string md = ReadFile("trend.md");
   EXPECT_TRUE(Contains(md, "FAILED") && Contains(md, "| `trk/hPt` | mean | 1017 |"));

   // Runs in run order, the reference first; the run's mean moved, the others not.
   EXPECT_EQ(j["runs"][0]["number"].get<int>(), 1000);
   for (const auto &s : j["series"])
      if (s["histogram"] == "trk/hPt" && s["quantity"] == "mean") {
         EXPECT_TRUE(s["points"][17] == "fail" && s["points"][16] == "pass");
         EXPECT_TRUE(std::fabs(s["values"][17].get<double>() - TenStandardErrors()) < 5 * 0.015);
      }

   // The pages: one per folder, trends.html worst first, the index, the failing run's comparison.
   for (const char *f : {"trend/trends.html", "trend/index.html", "trend/compare-run-1017/compare.html"})
      EXPECT_TRUE(FileExists(f));
   const std::string summary = ReadFile("trend/trends.html");
   const size_t first = summary.find("<tr class=\"row");
   EXPECT_TRUE(first != std::string::npos && summary.compare(first, 26, "<tr class=\"row failing\" da") == 0);
   EXPECT_TRUE(Contains(summary, "href=\"compare-run-1017/compare.html\""));
   EXPECT_TRUE(Contains(ReadFile("trend/index.html"), "trends.html"));
}

void SerialAndParallelAgree()
{
   std::vector<std::string> args = RunFiles(30);
   for (const char *a : {"--no-pages", "-j", "1", "--out", "serial", "--json", "serial.json"})
      args.push_back(a);
   const TRun r = Trend(args);
   EXPECT_EQ(r.status, 1);
   EXPECT_EQ(RunsRead(r.out), 30);
   nlohmann::json a = Json("serial.json"), b = Json("trend.json");
   EXPECT_TRUE(a["series"] == b["series"] && a["runs"] == b["runs"] && a["failing"] == b["failing"]);
}

void KeptSummaries()
{
   std::vector<std::string> args = RunFiles(30);
   for (const char *a : {"--no-pages", "--out", "trend", "--json", "again.json"})
      args.push_back(a);
   TRun r = Trend(args);
   EXPECT_EQ(RunsRead(r.out), 0);
   EXPECT_TRUE(Json("again.json")["series"] == Json("trend.json")["series"]);

   // One more run: only it is read.
   TTrendRunSpec spec;
   spec.seed = 999;
   WriteTrendRun("runs/run1030.root", spec);
   args.push_back("runs/run1030.root");
   r = Trend(args);
   EXPECT_EQ(RunsRead(r.out), 1);
   EXPECT_EQ(r.status, 1);

   // A file written again (same name, new contents) is read again, and so is every run
   // when the reference changes (its tests' metrics do).
   spec.seed = 998;
   gSystem->Sleep(1100);
   WriteTrendRun("runs/run1030.root", spec);
   r = Trend(args);
   EXPECT_EQ(RunsRead(r.out), 1);
   args.push_back("--reference");
   args.push_back("1001");
   r = Trend(args);
   EXPECT_EQ(RunsRead(r.out), 31);
}

void EdgeCases()
{
   // Five runs: one no ROOT file, one without trk/hEta, one with NaN in it.
   for (int i = 0; i < 5; ++i) {
      TTrendRunSpec spec;
      spec.seed = 200 + i;
      spec.withoutEta = i == 2;
      spec.nanEta = i == 3;
      if (i != 4)
         WriteTrendRun("edge/run" + std::to_string(10 + i) + ".root", spec);
   }
   std::ofstream("edge/run14.root") << "not a ROOT file\n";
   TRun r = Trend({"edge/run10.root", "edge/run11.root", "edge/run12.root", "edge/run13.root", "edge/run14.root",
                   "--no-pages", "--out", "edge-out", "--json", "edge.json", "--csv", "edge.csv"});
   EXPECT_EQ(r.status, 1);
   EXPECT_TRUE(Contains(r.out, "UNREADABLE run 14 (edge/run14.root): cannot read edge/run14.root"));
   nlohmann::json j = Json("edge.json");
   EXPECT_EQ(j["counts"]["unreadable"].get<int>(), 1);
   EXPECT_TRUE(Contains(ReadFile("edge.csv"), "14,run 14,edge/run14.root,,,,,,,unreadable,"));
   bool sawEta = false;
   for (const auto &s : j["series"]) {
      if (s["histogram"] != "trk/hEta" || s["quantity"] != "entries")
         continue;
      sawEta = true;
      // A gap, not a zero, where the histogram is missing; the NaN run's entries are still counted.
      EXPECT_TRUE(s["values"][2].is_null() && s["points"][2] == "missing");
      EXPECT_TRUE(s["values"][3].is_number() && s["points"][0] == "pass");
   }
   EXPECT_TRUE(sawEta);
   // NaN contents: the integral, mean and width are NaN (ROOT would say a width of 0), shown as gaps.
   int nan = 0;
   for (const auto &s : j["series"])
      if (s["histogram"] == "trk/hEta" && (s["quantity"] == "integral" || s["quantity"] == "mean" || s["quantity"] == "rms"))
         nan += s["values"][3].is_null() && s["points"][3] == "nan";
   EXPECT_EQ(nan, 3);
   EXPECT_TRUE(j["counts"]["missing"].get<int>() > 0 && j["counts"]["nan"].get<int>() > 0);
   EXPECT_TRUE(j["failing"].empty());

   // One run: the table, no band, nothing fails.
   r = Trend({"edge/run10.root", "--no-pages", "--out", "one", "--json", "one.json"});
   EXPECT_EQ(r.status, 0);
   j = Json("one.json");
   EXPECT_TRUE(!j["series"].empty() && j["series"][0]["band"].is_null() && j["series"][0]["points"][0] == "no band");

   // A run number twice: an error naming both paths.
   std::ofstream("twice.txt") << "edge/run10.root 5 first\nedge/run11.root 5 second\n";
   r = Trend({"--runs", "twice.txt", "--no-pages", "--out", "twice"});
   EXPECT_EQ(r.status, 2);
   EXPECT_TRUE(Contains(r.out, "run number 5 is given twice: edge/run10.root and edge/run11.root"));

   // The runs file's numbers and labels; a thresholds file's band.
   std::ofstream("listed.txt") << "edge/run11.root 2 second\nedge/run10.root 1 first\n";
   std::ofstream("bands.txt") << "^trk/hPt$ mean=0.5:1\n";
   r = Trend({"--runs", "listed.txt", "--thresholds", "bands.txt", "--no-pages", "--out", "listed", "--select", "^trk/hPt$"});
   EXPECT_EQ(r.status, 1);
   const std::vector<std::string> t = FailTriples(r.out);
   EXPECT_TRUE((t == std::vector<std::string>{"trk/hPt mean 1", "trk/hPt mean 2"}) ||
               (t == std::vector<std::string>{"trk/hPt mean 2", "trk/hPt mean 1"}));
   EXPECT_TRUE(Contains(r.out, "(first)") && Contains(r.out, "1 histograms"));
}

/// Runs on an XRootD server: the same summaries as the same files read here,
/// and kept by their identity (size and UUID; the server gives no time).
void RemoteRuns()
{
   XrootdServer server;
   EXPECT_TRUE(server.IsUp());
   if (!server.IsUp())
      return;
   std::vector<std::string> remote, local;
   for (int i = 0; i < 4; ++i) {
      TTrendRunSpec spec;
      spec.seed = 700 + i;
      spec.ptShift = i == 2 ? TenStandardErrors() : 0;
      WriteTrendRun(server.Path("store/run" + std::to_string(3000 + i) + ".root"), spec);
      WriteTrendRun("copies/run" + std::to_string(3000 + i) + ".root", spec);
      remote.push_back(server.Url("store/run" + std::to_string(3000 + i) + ".root"));
      local.push_back("copies/run" + std::to_string(3000 + i) + ".root");
   }
   std::vector<std::string> args = remote;
   for (const char *a : {"--no-pages", "--out", "remote", "--json", "remote.json"})
      args.push_back(a);
   TRun r = Trend(args);
   EXPECT_TRUE(r.status == 0 || r.status == 1);
   EXPECT_EQ(RunsRead(r.out), 4);
   args = local;
   for (const char *a : {"--no-pages", "--out", "copies", "--json", "copies.json"})
      args.push_back(a);
   Trend(args);
   EXPECT_TRUE(Json("remote.json")["series"] == Json("copies.json")["series"]);
   args = remote;
   for (const char *a : {"--no-pages", "--out", "remote"})
      args.push_back(a);
   EXPECT_EQ(RunsRead(Trend(args).out), 0);
}

void ErrorsEndWithTwo()
{
   struct TCase {
      std::vector<std::string> args;
      const char *said;
   };
   const TCase cases[] = {
      {{"--no-pages"}, "no run to trend"},
      {{"runs/run1000.root", "--bogus"}, "unknown option \"--bogus\""},
      {{"runs/run1000.root", "--k", "0"}, "--k: \"0\" is no number above 0"},
      {{"runs/run1000.root", "--reference", "77"}, "--reference 77 is none of the runs"},
      {{"runs/run1000.root", "--thresholds", "absent.txt"}, "cannot read the thresholds file absent.txt"},
      {{"absent/run1.root", "--no-pages", "--out", "absent-out"}, "the reference run absent/run1.root cannot be read"},
   };
   for (const TCase &c : cases) {
      const TRun r = Trend(c.args);
      EXPECT_EQ(r.status, 2);
      if (!Contains(r.out, c.said))
         std::cerr << "expected \"" << c.said << "\" in: " << r.out << std::endl;
      EXPECT_TRUE(Contains(r.out, c.said));
   }
   // The library's dependency file names its sources absolutely, whatever
   // folder built it: an edit of trends/ is seen from every folder.
   const std::string deps = ReadFile(Source() + "/macros/TrendRuns_C.d");
   EXPECT_TRUE(Contains(deps, Source() + "/trends/src/TrendTable.cxx"));
   EXPECT_TRUE(!Contains(deps, ": ../") && !Contains(deps, ": trends/"));
   const TRun help = Trend({"--help"});
   EXPECT_EQ(help.status, 0);
   EXPECT_TRUE(Contains(help.out, "usage: drawlist-trend RUN [RUN ...] [options]"));
}

} // namespace

void test_trend_runs()
{
   WriteRuns();
   AcceptanceAndOutputs();
   SerialAndParallelAgree();
   KeptSummaries();
   EdgeCases();
   RemoteRuns();
   ErrorsEndWithTwo();
   Finish("test_trend_runs");
}
