// Where the command writes its report, and what it says when it cannot:
// an --out that is, or leads through, a symbolic link is refused with status
// 2 and nothing written; a summary that cannot be put in place ends with
// status 2, the counts still printed last, and no page links it; a planted
// jsroot link costs the live views, said as such; the folder is left without
// lock files; the markdown summary ends with a line end. (A full disk:
// test_compare_runs_full_disk.C.)
#include "harness/CompareCommand.h"
#include "harness/CompareRunsFixture.h"
#include "harness/PageFiles.h"

#include <sys/stat.h>

using namespace dltest;

namespace {

const std::string kPassed = "PASSED: 13 histograms: 13 passed, 0 failed, 0 untestable, 0 missing";

std::vector<std::string> Found(const std::string &folder, const std::string &suffix)
{
   std::vector<std::string> found;
   for (const std::string &e : TreeEntries(folder))
      if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
         found.push_back(e);
   return found;
}

void LinksAreRefused()
{
   gSystem->mkdir("elsewhere");
   gSystem->mkdir("real");
   gSystem->Symlink("elsewhere", "link");
   gSystem->Symlink("elsewhere", "real/link");
   const std::string cwd = gSystem->WorkingDirectory();
   const std::set<std::string> before = Listing(".");
   struct TCase {
      std::string out, message;
   } cases[] = {
      {"link", "the report folder link is a symbolic link: refused"},
      {cwd + "/link", "the report folder " + cwd + "/link is a symbolic link: refused"},
      {"link/report", "leads through " + cwd + "/link, which is a symbolic link: refused"},
      {"real/link/deeper/report", "leads through " + cwd + "/real/link, which is a symbolic link: refused"},
      {"link/../report", "leads through " + cwd + "/link, which is a symbolic link: refused"},
      {"runs/ref.root/report", "leads through " + cwd + "/runs/ref.root, which is a file"},
   };
   for (const TCase &c : cases) {
      TCommandRun r = CompareCommand({"runs/ref.root", "runs/same.root", "--out", c.out, "--json", "refused.json"});
      EXPECT_EQ(r.status, 2);
      if (!Contains(r.out, c.message))
         std::cerr << "  for " << c.out << ": " << r.out << std::endl;
      EXPECT_TRUE(Contains(r.out, "Error in <CompareRuns>: ") && Contains(r.out, c.message));
      // Nothing written, through the link or anywhere else.
      EXPECT_TRUE(Listing("elsewhere").empty());
      EXPECT_TRUE(Listing(".") == before);
   }
   // The real path of the same folder is taken.
   TCommandRun r = CompareCommand({"runs/ref.root", "runs/same.root", "--out", "elsewhere/report"});
   EXPECT_EQ(r.status, 0);
   EXPECT_TRUE(FileExists("elsewhere/report/compare.html"));
}

void WrittenReportHasNoLocks()
{
   // A jsroot link planted in the folder: the pages are written, with their
   // static pictures, and the Warning says so rather than "cannot write".
   gSystem->mkdir("planted");
   gSystem->mkdir("planted-target");
   gSystem->Symlink("../planted-target", "planted/jsroot");
   TCommandRun r = CompareCommand({"runs/ref.root", "runs/same.root", "--out", "planted"});
   EXPECT_EQ(r.status, 0);
   EXPECT_TEXT(LastLine(r.out), kPassed);
   EXPECT_TRUE(Contains(r.out, "Warning in <PublishPage>: the folder planted/jsroot for JSROOT is a symbolic link, "
                               "which is not followed: planted/calib.html shows static pictures only"));
   EXPECT_TRUE(!Contains(r.out, "cannot write") && ErrorLines(r.out).empty());
   EXPECT_TEXT(PageProblems("planted", "calib"), "");
   EXPECT_TRUE(Listing("planted-target").empty());
   // No lock file is left, in the folder nor in the pages' picture folders.
   EXPECT_TRUE(Found("planted", ".lock").empty());
   EXPECT_TRUE(!Found("planted", ".files").empty());
}

void UnwrittenSummaryIsNotLinked()
{
   // Something compare.html cannot replace: a folder that is not empty.
   gSystem->mkdir("blocked/compare.html/inside", kTRUE);
   TCommandRun r = CompareCommand({"runs/ref.root", "runs/same.root", "--out", "blocked", "--json", "blocked.json"});
   EXPECT_EQ(r.status, 2);
   EXPECT_TEXT(LastLine(r.out), kPassed);
   EXPECT_TRUE(Contains(r.out, "Error in <CompareRuns>: cannot write blocked/compare.html"));
   EXPECT_TRUE(FileExists("blocked.json"));
   // The pages are there, none links to the summary, and neither does the index.
   for (const char *page : {"calib", "map", "+28top+29"}) {
      EXPECT_TEXT(PageProblems("blocked", page), "");
      EXPECT_TRUE(!Contains(ReadFile(std::string("blocked/") + page + ".html"), "compare.html"));
   }
   EXPECT_TRUE(FileExists("blocked/index.html") && !Contains(ReadFile("blocked/index.html"), "compare.html"));

   // Written, it is linked from every page and from the index.
   r = CompareCommand({"runs/ref.root", "runs/same.root", "--out", "linked"});
   EXPECT_EQ(r.status, 0);
   EXPECT_TRUE(Contains(ReadFile("linked/calib.html"), "href=\"compare.html\""));
   EXPECT_TRUE(Contains(ReadFile("linked/index.html"), "href=\"compare.html\""));
   // Its rows lead to the pads: it was written again once the pages were in place.
   EXPECT_TRUE(Contains(ReadFile("linked/compare.html"), "<a href=\"calib.html#pad"));
}

void MarkdownEndsWithLineEnd()
{
   for (const char *candidate : {"runs/same.root", "runs/planted.root"}) {
      TCommandRun r = CompareCommand({"runs/ref.root", candidate, "--no-pages", "--markdown", "summary.md"});
      EXPECT_TRUE(r.status == 0 || r.status == 1);
      const std::string md = ReadFile("summary.md");
      EXPECT_TRUE(md.size() > 2 && md.back() == '\n' && md[md.size() - 2] != '\n');
   }
}

} // namespace

void test_compare_runs_report_folder()
{
   WriteCompareRun("runs/ref.root", ECompareRun::kReference);
   WriteCompareRun("runs/same.root", ECompareRun::kSame);
   WriteCompareRun("runs/planted.root", ECompareRun::kPlanted);
   LinksAreRefused();
   WrittenReportHasNoLocks();
   UnwrittenSummaryIsNotLinked();
   MarkdownEndsWithLineEnd();
   Finish("test_compare_runs_report_folder");
}
