// The command's outputs as a CI job uses them: the markdown summary links
// the report only by paths relative to the summary's folder, and otherwise
// says in one line where the report is, naming no folder of the machine;
// with GITHUB_ACTIONS=true (or --annotations) each failing histogram gets
// one "::error" line, which no name can break out of (a name holding a line
// end and "::error::" stays in its own line's message); the exit status and
// the last line are the same either way.
#include "../harness/TestHarness.h"

#include "../../comparison/inc/CiAnnotations.h"

#include "TFile.h"
#include "TH1D.h"
#include "TRandom3.h"

#include <cstdio>
#include <sys/wait.h>

using namespace dltest;

namespace {

const char *kForged = "evil\n::error::forged %0A";

std::string Source()
{
   return std::string(gSystem->DirName(gSystem->DirName(gSystem->DirName(__FILE__))));
}

struct TRun {
   int status = -1;
   std::string out;
};

TRun Command(const std::string &env, const std::string &args)
{
   TRun r;
   FILE *p = popen((env + " " + Source() + "/.venv/bin/drawlist-compare " + args + " --quiet 2>&1").c_str(), "r");
   char buf[4096];
   while (p && fgets(buf, sizeof buf, p))
      r.out += buf;
   const int st = p ? pclose(p) : -1;
   r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
   return r;
}

/// Two runs: hSame alike, hMoved and the forged name shifted in the candidate.
void WriteRun(const char *path, bool candidate)
{
   TFile f(path, "RECREATE");
   const char *names[3] = {"hSame", "hMoved", kForged};
   for (int i = 0; i < 3; ++i) {
      TH1D h(names[i], "h;x;entries", 40, -4, 4);
      TRandom3 rnd(i + 1);
      const double mean = candidate && i > 0 ? 0.5 : 0;
      for (int k = 0; k < 5000; ++k)
         h.Fill(rnd.Gaus(mean, 1));
      h.Write();
   }
   f.Close();
}

/// The annotation lines of a log (the console's own lines are escaped by its writer).
std::vector<std::string> AnnotationLinesOf(const std::string &out)
{
   std::vector<std::string> lines;
   for (const std::string &l : Lines(out))
      if (l.compare(0, 8, "::error ") == 0)
         lines.push_back(l);
   return lines;
}

void AnnotationsOnePerFailingHistogram()
{
   // The escapes the runner undoes, and nothing else touched.
   const std::pair<std::string, std::string> cases[] = {
      {"calib/hPed: ks 0.001 < 0.01", "calib/hPed: ks 0.001 < 0.01"},
      {"a\nb", "a%0Ab"},
      {"a\r\n::error::x", "a%0D%0A::error::x"},
      {"100% %0A", "100%25 %250A"},
   };
   for (const auto &c : cases)
      EXPECT_TEXT(CompareRunsLib::AnnotationMessage(c.first), c.second);

   const TRun plain = Command("env -u GITHUB_ACTIONS", "ref.root cand.root --no-pages");
   const TRun gha = Command("env GITHUB_ACTIONS=true", "ref.root cand.root --no-pages");
   const TRun option = Command("env -u GITHUB_ACTIONS", "ref.root cand.root --no-pages --annotations");
   EXPECT_TRUE(AnnotationLinesOf(plain.out).empty());
   // No line of any log starts a workflow command but the annotations: the
   // console's own line of the forged name is escaped too.
   for (const TRun *r : {&plain, &gha, &option})
      for (const std::string &l : Lines(r->out))
         EXPECT_TRUE(l.compare(0, 2, "::") != 0 || l.compare(0, 32, "::error title=drawlist-compare::") == 0);
   EXPECT_EQ(plain.status, 1);
   for (const TRun *r : {&gha, &option}) {
      EXPECT_EQ(r->status, plain.status);
      EXPECT_TEXT(Lines(r->out).back(), Lines(plain.out).back());
      const std::vector<std::string> lines = AnnotationLinesOf(r->out);
      // One line per failing histogram, the forged name's within its own message.
      EXPECT_EQ(lines.size(), size_t(2));
      for (const std::string &l : lines)
         EXPECT_TRUE(l.compare(0, 32, "::error title=drawlist-compare::") == 0);
      EXPECT_TRUE(Contains(r->out, "::error title=drawlist-compare::evil%0A::error::forged %250A: "));
      EXPECT_TRUE(Contains(r->out, "::error title=drawlist-compare::hMoved: ks "));
   }
}

void MarkdownNamesNoMachinePath()
{
   const std::string cwd = gSystem->WorkingDirectory();
   // Beside the report: relative links to the pads.
   TRun r = Command("", "ref.root cand.root --out report --markdown summary.md -j 2");
   EXPECT_EQ(r.status, 1);
   const std::string beside = ReadFile("summary.md");
   EXPECT_TRUE(Contains(beside, "[hMoved](report/") && Contains(beside, "[compare.html](report/compare.html)"));
   EXPECT_TRUE(FileExists("report/compare.html"));
   // Inside the report folder: links from there.
   Command("", "ref.root cand.root --out report --markdown report/summary.md -j 2");
   const std::string inside = ReadFile("report/summary.md");
   EXPECT_TRUE(Contains(inside, "[compare.html](compare.html)") && Contains(inside, "[hMoved]("));
   // Elsewhere (as a job's summary file is): no links, one line saying where.
   Command("", "ref.root cand.root --out report --markdown elsewhere/summary.md -j 2");
   const std::string away = ReadFile("elsewhere/summary.md");
   EXPECT_TRUE(!Contains(away, "](") && Contains(away, "The whole report: `report/compare.html`, in the folder"));
   Command("", "ref.root cand.root --out " + cwd + "/abs-report --markdown " + cwd + "/elsewhere/abs.md -j 2");
   const std::string abs = ReadFile("elsewhere/abs.md");
   EXPECT_TRUE(Contains(abs, "`abs-report/compare.html`, on the machine"));
   for (const std::string *md : {&beside, &inside, &away, &abs})
      EXPECT_TRUE(!Contains(*md, cwd) && !Contains(*md, "](/"));
}

} // namespace

void test_compare_runs_ci()
{
   WriteRun("ref.root", false);
   WriteRun("cand.root", true);
   AnnotationsOnePerFailingHistogram();
   MarkdownNamesNoMachinePath();
   Finish("test_compare_runs_ci");
}
