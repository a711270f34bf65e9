// The comparison command as a CI job runs it: drawlist-compare from the
// project's environment, over runs with nested folders. Identical runs pass;
// planted changes fail and are listed exactly, with the same verdicts on the
// console, in JSON, in JUnit and in compare.html; thresholds files, missing
// histograms, --strict, folder runs, a remote reference, and the errors that
// end with status 2.
#include "harness/CompareRunsFixture.h"
#include "harness/JsonRead.h"
#include "harness/TestHarness.h"
#include "harness/XrootdServer.h"

#include "TXMLEngine.h"

#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <sys/wait.h>

using namespace dltest;

namespace {

std::string Source()
{
   return std::string(gSystem->DirName(gSystem->DirName(__FILE__)));
}

struct TRun {
   int status = -1;
   std::string out; ///< standard output and error, in order
};

std::string ShellQuote(const std::string &s)
{
   return "'" + Replace(s, "'", "'\\''") + "'";
}

/// Runs the installed command with these arguments.
TRun Command(const std::vector<std::string> &args)
{
   std::string cmd = ShellQuote(Source() + "/.venv/bin/drawlist-compare");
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

/// The histograms the console says fail, from its "FAIL <path>: ..." lines.
std::vector<std::string> FailLines(const std::string &out)
{
   std::vector<std::string> paths;
   for (const std::string &l : Lines(out))
      if (l.compare(0, 5, "FAIL ") == 0)
         paths.push_back(l.substr(5, l.find(": ") - 5));
   return paths;
}

std::string LastLine(const std::string &out)
{
   std::vector<std::string> l = Lines(out);
   return l.empty() ? "" : l.back();
}

/// path -> verdict of the JSON rows; `failingOut` gets the failing paths.
std::map<std::string, std::string> JsonVerdicts(const nlohmann::json &j, std::set<std::string> &failingOut)
{
   std::map<std::string, std::string> v;
   for (const auto &h : JSON_ARRAY(j, "histograms")) {
      const std::string path = JSON_FIELD(std::string, h, "path");
      v[path] = JSON_FIELD(std::string, h, "verdict");
      if (JSON_FIELD(bool, h, "failing"))
         failingOut.insert(path);
   }
   return v;
}

/// The verdict of one test of one JSON row ("" when absent).
std::string TestVerdict(const nlohmann::json &j, const std::string &path, const std::string &test)
{
   for (const auto &h : JSON_ARRAY(j, "histograms"))
      if (JSON_FIELD(std::string, h, "path") == path)
         for (const auto &t : JSON_ARRAY(h, "tests"))
            if (JSON_FIELD(std::string, t, "test") == test)
               return JSON_FIELD(std::string, t, "verdict");
   return "";
}

struct TJunit {
   bool parsed = false;
   int tests = -1, failures = -1, skipped = -1;
   std::set<std::string> cases, failed, skippedCases;
};

/// Read with ROOT's XML parser: the counts of <testsuites> and every test case.
TJunit ReadJunit(const std::string &path)
{
   TJunit r;
   TXMLEngine xml;
   XMLDocPointer_t doc = xml.ParseFile(path.c_str());
   if (!doc)
      return r;
   XMLNodePointer_t top = xml.DocGetRootElement(doc);
   r.parsed = top && std::string(xml.GetNodeName(top)) == "testsuites";
   if (r.parsed) {
      r.tests = xml.GetIntAttr(top, "tests");
      r.failures = xml.GetIntAttr(top, "failures");
      r.skipped = xml.GetIntAttr(top, "skipped");
      for (XMLNodePointer_t s = xml.GetChild(top); s; s = xml.GetNext(s)) {
         if (std::string(xml.GetNodeName(s)) != "testsuite")
            continue;
         for (XMLNodePointer_t c = xml.GetChild(s); c; c = xml.GetNext(c)) {
            if (std::string(xml.GetNodeName(c)) != "testcase")
               continue;
            const std::string name = xml.GetAttr(c, "name");
            r.cases.insert(name);
            for (XMLNodePointer_t k = xml.GetChild(c); k; k = xml.GetNext(k)) {
               if (std::string(xml.GetNodeName(k)) == "failure")
                  r.failed.insert(name);
               if (std::string(xml.GetNodeName(k)) == "skipped")
                  r.skippedCases.insert(name);
            }
         }
      }
   }
   xml.FreeDoc(doc);
   return r;
}

/// compare.html's rows: path -> data-verdict, and the failing ones.
std::map<std::string, std::string> SummaryVerdicts(const std::string &html, std::set<std::string> &failing)
{
   std::map<std::string, std::string> v;
   for (size_t at = html.find("<tbody class=\"hist"); at != std::string::npos; at = html.find("<tbody class=\"hist", at + 1)) {
      auto attr = [&](const std::string &name) {
         const size_t b = html.find(name + "=\"", at) + name.size() + 2;
         return html.substr(b, html.find('"', b) - b);
      };
      v[attr("data-name")] = attr("data-verdict");
      if (html.compare(at, 26, "<tbody class=\"hist flagged") == 0)
         failing.insert(attr("data-name"));
   }
   return v;
}

void IdenticalRunsPass()
{
   TRun r = Command({"runs/ref.root", "runs/same.root", "--out", "same-report", "--json", "same.json", "--junit",
                     "same.xml", "--strict"});
   EXPECT_EQ(r.status, 0);
   EXPECT_TRUE(FailLines(r.out).empty());
   EXPECT_TEXT(LastLine(r.out), "PASSED: 13 histograms: 13 passed, 0 failed, 0 untestable, 0 missing");
   nlohmann::json j = READ_JSON("same.json");
   EXPECT_EQ(JSON_FIELD(int, j, "status"), 0);
   EXPECT_TRUE(JSON_FIELD(std::string, j, "root_version").size() > 0 &&
               JSON_FIELD(std::string, j, "library_version").size() > 0);
   TJunit x = ReadJunit("same.xml");
   EXPECT_TRUE(x.parsed);
   EXPECT_EQ(x.tests, 13);
   EXPECT_EQ(x.failures, 0);
   EXPECT_TRUE(FileExists("same-report/compare.html") && FileExists("same-report/index.html"));
}

void PlantedChangesAreListed()
{
   TRun r = Command({"runs/ref.root", "runs/planted.root", "--out", "planted-report", "--json", "planted.json",
                     "--junit", "planted.xml", "--markdown", "planted.md"});
   EXPECT_EQ(r.status, 1);
   // hEmpty fails on norm: its overflows differ, and the flows count there.
   const std::set<std::string> expected = {"hShift", "hWidth", "calib/hNorm", "hBin",  "hGone",
                                           "hNew",   "hRebin", "hNegChanged", "hEmpty"};
   const std::vector<std::string> console = FailLines(r.out);
   EXPECT_EQ(std::set<std::string>(console.begin(), console.end()).size(), console.size());
   EXPECT_TRUE(std::set<std::string>(console.begin(), console.end()) == expected);
   EXPECT_TEXT(LastLine(r.out), "FAILED: 14 histograms: 5 passed, 7 failed, 0 untestable, 2 missing, 9 failing");
   // Worst first: the rows that cannot be compared at all lead.
   EXPECT_TRUE(console.size() > 3 && std::set<std::string>(console.begin(), console.begin() + 3) ==
                                        std::set<std::string>({"hGone", "hNew", "hRebin"}));
   EXPECT_TRUE(Contains(r.out, "FAIL hGone: missing in candidate"));
   EXPECT_TRUE(Contains(r.out, "FAIL hNew: missing in reference"));
   EXPECT_TRUE(Contains(r.out, "FAIL hRebin: other binning: x axis: 50 bins, reference 100"));

   nlohmann::json j = READ_JSON("planted.json");
   std::set<std::string> jsonFailing;
   std::map<std::string, std::string> verdicts = JsonVerdicts(j, jsonFailing);
   EXPECT_TRUE(jsonFailing == expected);
   EXPECT_EQ(verdicts["hGone"], "missing in candidate");
   EXPECT_EQ(verdicts["hNew"], "missing in reference");
   EXPECT_EQ(verdicts["hRebin"], "other binning");
   EXPECT_EQ(verdicts["hEmpty"], "fail");
   EXPECT_EQ(verdicts["hNegative"], "pass");
   EXPECT_EQ(verdicts["calib/deep/hGain"], "pass");
   EXPECT_EQ(verdicts["map/h2"], "pass");
   // Each change caught by the test made for it; the shape tests miss a change of scale.
   EXPECT_EQ(TestVerdict(j, "calib/hNorm", "norm"), "fail");
   EXPECT_EQ(TestVerdict(j, "calib/hNorm", "ks"), "pass");
   EXPECT_EQ(TestVerdict(j, "calib/hNorm", "chi2"), "pass");
   EXPECT_EQ(TestVerdict(j, "hShift", "ks"), "fail");
   EXPECT_EQ(TestVerdict(j, "hWidth", "ks"), "fail");
   EXPECT_EQ(TestVerdict(j, "hBin", "chi2"), "fail");
   EXPECT_EQ(TestVerdict(j, "hNegChanged", "chi2"), "untestable");
   EXPECT_EQ(TestVerdict(j, "hEmpty", "ks"), "untestable");
   EXPECT_EQ(TestVerdict(j, "hEmpty", "norm"), "fail");
   EXPECT_EQ(JSON_FIELD(int, j, "counts", "failing"), 9);

   TJunit x = ReadJunit("planted.xml");
   EXPECT_TRUE(x.parsed);
   EXPECT_EQ(x.tests, 14);
   EXPECT_EQ(x.failures, 9);
   EXPECT_TRUE(x.failed == expected);
   EXPECT_TRUE(x.skippedCases.empty());

   // compare.html agrees with the console and the result files row for row.
   std::set<std::string> pageFailing;
   std::map<std::string, std::string> page = SummaryVerdicts(ReadFile("planted-report/compare.html"), pageFailing);
   EXPECT_TRUE(pageFailing == expected);
   EXPECT_TRUE(page == verdicts);
   EXPECT_TRUE(Contains(ReadFile("planted-report/compare.html"), "data-failing=\"9\""));
   // The markdown summary links each failing histogram to its pad.
   const std::string md = ReadFile("planted.md");
   EXPECT_TRUE(Contains(md, "FAILED"));
   for (const auto &row : JSON_ARRAY(j, "histograms"))
      if (JSON_FIELD(bool, row, "failing"))
         EXPECT_TRUE(Contains(md, "(planted-report/" + JSON_FIELD(std::string, row, "page") + ")"));
   // The caption of a histogram failing on its normalisation only shows what
   // the shape tests found, the reference's row marked, the scale factor.
   const std::string calib = ReadFile("planted-report/calib.html");
   const size_t at = calib.find("<table class=\"files runs\">", calib.find("<section class=\"zoom\" id=\"pad2\""));
   const std::string runs = at == std::string::npos ? "" : calib.substr(at, calib.find("</table>", at) - at);
   EXPECT_TRUE(std::regex_search(runs, std::regex("<tr data-hist=\"calib/hNorm\" class=\"reference\"><td class=\"label\">"
                                                  "ref.root <span class=\"reference\">reference</span>")));
   EXPECT_TRUE(std::regex_search(runs, std::regex("<td class=\"test pass\">[0-9.e-]+ pass</td><td class=\"test pass\">"
                                                  "[0-9.e-]+ pass</td><td class=\"test fail\">0\\.1 fail</td>")));
   EXPECT_TRUE(std::regex_search(runs, std::regex("<td class=\"entries\">20000</td>.*<td class=\"scale\">1</td>")));
   EXPECT_TRUE(std::regex_search(runs, std::regex("<td class=\"scale\">0\\.9[0-9]+</td>")));
   // One page per folder of histograms.
   EXPECT_TRUE(FileExists("planted-report/calib.html") && FileExists("planted-report/calib+2Fdeep.html") &&
               FileExists("planted-report/map.html"));
}

void OptionsChangeTheVerdicts()
{
   std::ofstream("thresholds.txt") << "# looser for the planted ones\n"
                                      "^calib/hNorm$  norm=0.2\n"
                                      "^h(Shift|Width)$ ks=0 chi2=0\n"
                                      "^calib/        norm=0.01\n";
   TRun r = Command({"runs/ref.root", "runs/planted.root", "--no-pages", "--thresholds", "thresholds.txt",
                     "--allow-missing", "--exclude", "^hRebin$", "--json", "opt.json"});
   EXPECT_EQ(r.status, 1);
   const std::vector<std::string> console = FailLines(r.out);
   EXPECT_TRUE(std::set<std::string>(console.begin(), console.end()) ==
               std::set<std::string>({"hBin", "hNegChanged", "hEmpty"}));
   nlohmann::json j = READ_JSON("opt.json");
   int normThresholds = 0;
   for (const auto &h : JSON_ARRAY(j, "histograms"))
      if (JSON_FIELD(std::string, h, "path") == "calib/hNorm")
         for (const auto &t : JSON_ARRAY(h, "tests"))
            if (JSON_FIELD(std::string, t, "test") == "norm") {
               EXPECT_EQ(JSON_FIELD(double, t, "threshold"), 0.2);
               ++normThresholds;
            }
   EXPECT_EQ(normThresholds, 1);
   std::set<std::string> failing;
   std::map<std::string, std::string> v = JsonVerdicts(j, failing);
   EXPECT_TRUE(v.count("hRebin") == 0);
   EXPECT_EQ(v["hGone"], "missing in candidate");

   // Under the shape tests alone hEmpty cannot be tested: named on the
   // console all the same; --strict makes it fail; --tests picks the exact test.
   r = Command({"runs/ref.root", "runs/planted.root", "--no-pages", "--tests", "ks,chi2", "--select", "^hEmpty$|^hSame$",
                "--json", "un.json", "--junit", "un.xml", "--markdown", "un.md"});
   EXPECT_EQ(r.status, 0);
   EXPECT_TRUE(Contains(r.out, "UNTESTABLE hEmpty: untestable: ks: empty; chi2: empty\n"));
   // ... and in every report.
   std::set<std::string> none;
   EXPECT_EQ(JsonVerdicts(READ_JSON("un.json"), none)["hEmpty"], "untestable");
   EXPECT_TRUE(ReadJunit("un.xml").skippedCases == std::set<std::string>({"hEmpty"}));
   EXPECT_TRUE(Contains(ReadFile("un.md"), "| hEmpty | planted.root | ks: empty; chi2: empty |"));
   r = Command({"runs/ref.root", "runs/planted.root", "--no-pages", "--tests", "ks,chi2", "--strict", "--select",
                "^hEmpty$|^hSame$"});
   EXPECT_EQ(r.status, 1);
   EXPECT_TRUE(Contains(r.out, "FAIL hEmpty: untestable: ks: empty; chi2: empty"));
   r = Command({"runs/ref.root", "runs/planted.root", "--no-pages", "--tests", "exact", "--select", "^hBin$"});
   EXPECT_EQ(r.status, 1);
   EXPECT_TRUE(Contains(r.out, "FAIL hBin: exact 1 > 0 (first differing bin 51 (x 0.05):"));
   r = Command({"runs/ref.root", "runs/planted.root", "--no-pages", "--threshold", "norm=0.2", "--select", "hNorm"});
   EXPECT_EQ(r.status, 0);
}

void FolderAndRemoteRuns()
{
   WriteCompareRun("tree-ref/a/one.root", ECompareRun::kReference);
   WriteCompareRun("tree-ref/two.root", ECompareRun::kReference);
   WriteCompareRun("tree-new/a/one.root", ECompareRun::kSame);
   WriteCompareRun("tree-new/two.root", ECompareRun::kPlanted);
   TRun r = Command({"tree-ref", "tree-new", "--no-pages", "--select", "hShift|hSame"});
   EXPECT_EQ(r.status, 1);
   const std::vector<std::string> console = FailLines(r.out);
   EXPECT_TRUE(console == std::vector<std::string>({"two.root:hShift"}));
   EXPECT_TEXT(LastLine(r.out), "FAILED: 4 histograms: 3 passed, 1 failed, 0 untestable, 0 missing");

   XrootdServer server;
   EXPECT_TRUE(server.IsUp());
   if (!server.IsUp())
      return;
   WriteCompareRun(server.Path("ref/ref.root"), ECompareRun::kReference);
   r = Command({server.Url("ref/ref.root"), "runs/same.root", "--out", "remote-report"});
   EXPECT_EQ(r.status, 0);
   EXPECT_TEXT(LastLine(r.out), "PASSED: 13 histograms: 13 passed, 0 failed, 0 untestable, 0 missing");
   r = Command({server.Url("ref/absent.root"), "runs/same.root", "--no-pages"});
   EXPECT_EQ(r.status, 2);
}

/// Names that JSON, XML, markdown and HTML must each escape, and one change
/// in each file, so that every writer shows them.
void OddNamesSurviveEveryWriter()
{
   const std::string folder = "odd <dir> & \"q\"", name = "h'|*_[x]\\<&>";
   for (int run = 0; run < 2; ++run) {
      TFile f(run ? "odd_new.root" : "odd_ref.root", "RECREATE");
      f.mkdir(folder.c_str())->cd();
      GausHist(name.c_str(), 50, run * 0.5, 1, 5000, 21)->Write();
      f.Close();
   }
   const std::string path = folder + "/" + name;
   TRun r = Command({"odd_ref.root", "odd_new.root", "--out", "odd-report", "--json", "odd.json", "--junit",
                     "odd.xml", "--markdown", "odd.md"});
   EXPECT_EQ(r.status, 1);
   // The console writes a backslash doubled (its escapes stay unambiguous).
   EXPECT_TRUE(FailLines(r.out) == std::vector<std::string>({Replace(path, "\\", "\\\\")}));
   nlohmann::json j = READ_JSON("odd.json");
   EXPECT_TRUE(JSON_ARRAY(j, "histograms").size() == 1 && JSON_FIELD(std::string, j, "histograms", 0, "path") == path);
   TJunit x = ReadJunit("odd.xml");
   EXPECT_TRUE(x.parsed && x.failed == std::set<std::string>({path}));
   std::set<std::string> failing;
   SummaryVerdicts(ReadFile("odd-report/compare.html"), failing);
   EXPECT_TRUE(failing.size() == 1 && !Contains(ReadFile("odd-report/compare.html"), "<dir>"));
   // In the markdown table the name is one cell, its markup characters escaped.
   const std::string md = ReadFile("odd.md");
   EXPECT_TRUE(Contains(md, "h'\\|\\*\\_\\[x\\]"));
   // Run names are code, taken literally: nothing escaped in them.
   EXPECT_TRUE(Contains(md, "Reference `odd_ref.root`, candidate `odd_new.root`."));
}

void ErrorsEndWithTwo()
{
   // A file cut short: ROOT cannot open it, or only by recovering its keys.
   const std::string whole = ReadFile("runs/planted.root");
   std::ofstream("cut.root", std::ios::binary) << whole.substr(0, whole.size() / 2);
   std::ofstream("text.root") << "no ROOT file\n";
   gSystem->mkdir("taken.json"); // a folder where the results should go
   struct TCase {
      std::vector<std::string> args;
      std::string message;
   } cases[] = {
      {{"runs/ref.root", "cut.root"}, "cut.root"},
      {{"runs/ref.root", "text.root"}, "cannot read text.root"},
      {{"runs/ref.root", "absent.root"}, "cannot find the run absent.root"},
      {{"runs/ref.root", "runs/same.root", "--select", "^nothing$"}, "no histogram in common"},
      {{"runs/ref.root", "runs/same.root", "--tests", "ks,bogus"}, "unknown test \"bogus\""},
      {{"runs/ref.root", "runs/same.root", "--threshold", "ks=x"}, "is no number"},
      {{"runs/ref.root", "runs/same.root", "--thresholds", "absent.txt"}, "cannot read the thresholds file"},
      {{"runs/ref.root", "runs/same.root", "--frobnicate"}, "unknown option \"--frobnicate\""},
      {{"runs/ref.root"}, "a reference and at least one candidate are needed"},
      {{"tree-ref", "runs/same.root"}, "compare files with files, folders with folders"},
      // The command names itself, not the file writer it calls.
      {{"runs/ref.root", "runs/same.root", "--no-pages", "--json", "taken.json"},
       "Error in <CompareRuns>: cannot write taken.json: Is a directory"},
   };
   for (const TCase &c : cases) {
      TRun r = Command(c.args);
      EXPECT_EQ(r.status, 2);
      if (!Contains(r.out, c.message))
         std::cerr << "  for " << c.args.back() << ": " << r.out << std::endl;
      EXPECT_TRUE(Contains(r.out, c.message));
      EXPECT_TRUE(FailLines(r.out).empty());
   }
   // The library's dependency file names its sources absolutely, whatever
   // folder built it: an edit of comparison/ is seen from every folder.
   const std::string deps = ReadFile(Source() + "/macros/CompareRuns_C.d");
   EXPECT_TRUE(Contains(deps, Source() + "/comparison/src/ResultWriters.cxx"));
   EXPECT_TRUE(!Contains(deps, ": ../") && !Contains(deps, ": comparison/"));
   TRun help = Command({"--help"});
   EXPECT_EQ(help.status, 0);
   EXPECT_TRUE(Contains(help.out, "usage: drawlist-compare REFERENCE CANDIDATE"));
}

} // namespace

void test_compare_runs()
{
   WriteCompareRun("runs/ref.root", ECompareRun::kReference);
   WriteCompareRun("runs/same.root", ECompareRun::kSame);
   WriteCompareRun("runs/planted.root", ECompareRun::kPlanted);
   IdenticalRunsPass();
   PlantedChangesAreListed();
   OptionsChangeTheVerdicts();
   FolderAndRemoteRuns();
   OddNamesSurviveEveryWriter();
   ErrorsEndWithTwo();
   Finish("test_compare_runs");
}
