// The command's arguments reach the comparison as they were typed: runs,
// folders and every option holding quotes, "$", backslashes, blanks,
// non-ASCII letters and the characters ROOT reads into file names ("#", "?",
// "*", "~", ";") are used exactly, never interpreted by ROOT's interpreter or
// its file-name expansion; a line end, which cannot be passed on, is refused
// with a message. No argument ends the command silently.
#include "harness/CompareCommand.h"
#include "harness/CompareRunsFixture.h"

#include <nlohmann/json.hpp>

using namespace dltest;

namespace {

/// `text` as a regular expression matching it literally.
std::string RegexLiteral(const std::string &text)
{
   std::string out;
   for (unsigned char c : text)
      out += std::string(isalnum(c) || c >= 0x80 ? "" : "\\") + char(c);
   return out;
}

/// A copy of `from` at `to`, written by the C++ library: ROOT's TFile would
/// expand the odd names the test is about.
void CopyTo(const std::string &from, const std::string &to)
{
   gSystem->mkdir(gSystem->GetDirName(to.c_str()), kTRUE);
   std::ofstream(to, std::ios::binary) << ReadFile(from);
}

void EveryPathAndOptionAsTyped()
{
   WriteCompareRun("plain/ref.root", ECompareRun::kReference);
   WriteCompareRun("plain/same.root", ECompareRun::kSame);
   const char *odd[] = {"q\"uote", "dol$HOME", "dol$(HOME)x", "back\\slash", "two  blanks", "\xc3\xa9t\xc3\xa9",
                        "hash#1",  "what?",    "star*[1]{a}", "~tilde",      "semi;colon",  "apo'strophe"};
   for (const std::string c : odd) {
      const std::string in = "in " + c, out = "out " + c;
      CopyTo("plain/ref.root", in + "/ref " + c + ".root");
      CopyTo("plain/same.root", in + "/new " + c + ".root");
      gSystem->mkdir(out.c_str());
      std::ofstream(out + "/thresholds " + c + ".txt") << "^hSame$ ks=0.5\n";
      const std::string report = out + "/report " + c;
      TCommandRun r = CompareCommand({in + "/ref " + c + ".root", in + "/new " + c + ".root", "--out", report, "--json",
                                      out + "/r " + c + ".json", "--junit", out + "/r " + c + ".xml", "--markdown",
                                      out + "/r " + c + ".md", "--thresholds", out + "/thresholds " + c + ".txt",
                                      "--exclude", "^never" + RegexLiteral(c) + "$"});
      if (r.status != 0)
         std::cerr << "  for " << c << ": " << r.out << std::endl;
      EXPECT_EQ(r.status, 0);
      EXPECT_TEXT(LastLine(r.out), "PASSED: 13 histograms: 13 passed, 0 failed, 0 untestable, 0 missing");
      EXPECT_TRUE(Contains(r.out, "report: " + report + "/compare.html"));
      EXPECT_TRUE(FileExists(report + "/compare.html") && FileExists(report + "/index.html") &&
                  FileExists(report + "/calib.html"));
      EXPECT_TRUE(FileExists(out + "/r " + c + ".xml") && FileExists(out + "/r " + c + ".md"));
      // The names as typed, and the thresholds file read from its own name.
      const nlohmann::json j = nlohmann::json::parse(ReadFile(out + "/r " + c + ".json"), nullptr, false);
      EXPECT_TRUE(j.is_object() && j["reference"] == in + "/ref " + c + ".root" && j["report"] == report);
      bool thresholdRead = false;
      for (const auto &h : j.is_object() ? j["histograms"] : nlohmann::json::array())
         if (h["path"] == "hSame")
            thresholdRead = h["tests"][0]["test"] == "ks" && h["tests"][0]["threshold"].get<double>() == 0.5;
      EXPECT_TRUE(thresholdRead);
      // Nothing went anywhere else: the working folder holds the folders of the cases only.
      for (const std::string &e : Listing("."))
         EXPECT_TRUE(e == "plain" || e.compare(0, 3, "in ") == 0 || e.compare(0, 4, "out ") == 0);
   }
   // Folder runs whose names ROOT would expand, holding such a file.
   CopyTo("plain/ref.root", "runs $HOME;#?/ref/sub~/f$HOME.root");
   CopyTo("plain/same.root", "runs $HOME;#?/new/sub~/f$HOME.root");
   TCommandRun r = CompareCommand({"runs $HOME;#?/ref", "runs $HOME;#?/new", "--no-pages", "--select", "hS"});
   EXPECT_EQ(r.status, 0);
   EXPECT_TEXT(LastLine(r.out), "PASSED: 2 histograms: 2 passed, 0 failed, 0 untestable, 0 missing");
}

void WhatCannotPassIsSaid()
{
   // A line end cannot be passed on: refused, with the argument shown.
   TCommandRun r = CompareCommand({"in q\"uote/ref q\"uote.root", "in q\"uote/new\nq\"uote.root", "--no-pages"});
   EXPECT_EQ(r.status, 2);
   EXPECT_TRUE(Contains(r.out, "drawlist-compare: an argument holds a line end, which cannot be passed on: "));
   // Quotes in a bad option's value: a message naming it, status 2.
   struct TCase {
      std::vector<std::string> args;
      std::string message;
   } cases[] = {
      {{"--tests", "ks,\"chi2\""}, "unknown test \"\"chi2\"\""},
      {{"--timeout", "3\""}, "--timeout: \"3\"\" is no number of seconds"},
      {{"--select", "(\"unclosed"}, "--select: invalid regular expression \"(\"unclosed\""},
      {{"--frob\"nicate"}, "unknown option \"--frob\"nicate\""},
   };
   for (const TCase &c : cases) {
      std::vector<std::string> args = {"in q\"uote/ref q\"uote.root", "in q\"uote/new q\"uote.root", "--no-pages"};
      args.insert(args.end(), c.args.begin(), c.args.end());
      r = CompareCommand(args);
      EXPECT_EQ(r.status, 2);
      if (!Contains(r.out, c.message))
         std::cerr << "  for " << c.args.back() << ": " << r.out << std::endl;
      EXPECT_TRUE(Contains(r.out, "Error in <CompareRuns>: ") && Contains(r.out, c.message));
   }
}

} // namespace

void test_compare_runs_arguments()
{
   EveryPathAndOptionAsTyped();
   WhatCannotPassIsSaid();
   Finish("test_compare_runs_arguments");
}
