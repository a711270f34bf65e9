// A report larger than one page: a folder of 250 histograms is cut into
// pages of at most 100 pads, linked to each other, every row pointing at the
// page and pad that show it; the pictures of all pages are painted together
// (by one worker or several) and none of them falls back to a placeholder;
// progress comes as plain lines while the command works, and the last line
// is still the counts.
#include "harness/TestHarness.h"

#include "TFile.h"
#include "TH1D.h"
#include "TRandom3.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <regex>
#include <sys/wait.h>

using namespace dltest;

namespace {

const int kHistograms = 250;
const int kPlanted = 230; ///< shifted in the candidate: on the third page

std::string Source()
{
   return std::string(gSystem->DirName(gSystem->DirName(__FILE__)));
}

struct TRun {
   int status = -1;
   std::string out; ///< standard output and error, in order
};

TRun Command(const std::string &args)
{
   TRun r;
   FILE *p = popen((Source() + "/.venv/bin/drawlist-compare " + args + " 2>&1").c_str(), "r");
   char buf[4096];
   while (p && fgets(buf, sizeof buf, p))
      r.out += buf;
   const int st = p ? pclose(p) : -1;
   r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
   return r;
}

void WriteRun(const char *path, bool planted)
{
   TFile f(path, "RECREATE");
   TDirectory *d = f.mkdir("big");
   d->cd();
   for (int i = 0; i < kHistograms; ++i) {
      TH1D h(Form("h%03d", i), Form("histogram %d;x;entries", i), 40, -4, 4);
      TRandom3 rnd(i + 1);
      const double mean = planted && i == kPlanted ? 0.5 : 0;
      for (int k = 0; k < 2000; ++k)
         h.Fill(rnd.Gaus(mean, 1));
      h.Write();
   }
   f.Close();
}

int Count(const std::string &text, const std::string &part)
{
   int n = 0;
   for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++n;
   return n;
}

void PagesOfAFolder(const std::string &jobs)
{
   const std::string out = "pages-j" + jobs;
   TRun r = Command("ref.root cand.root --out " + out + " --json " + out + ".json -j " + jobs);
   EXPECT_EQ(r.status, 1);
   EXPECT_TEXT(Lines(r.out).back(), "FAILED: 250 histograms: 249 passed, 1 failed, 0 untestable, 0 missing");
   // Every picture painted, whichever page's canvas was painted before it.
   EXPECT_TRUE(!Contains(r.out, "Warning") && !Contains(r.out, "placeholder"));
   const char *pages[3] = {"big+20+281+20of+203+29.html", "big+20+282+20of+203+29.html",
                           "big+20+283+20of+203+29.html"};
   auto href = [](const std::string &page) { return "href=\"" + Replace(page, "+", "%2B") + "\">"; };
   const int pads[3] = {100, 100, 50};
   for (int k = 0; k < 3; ++k) {
      const std::string html = ReadFile(out + "/" + pages[k]);
      EXPECT_EQ(Count(html, "<a class=\"pad"), pads[k]);
      // Each page links to its neighbours, which exist.
      if (k > 0)
         EXPECT_TRUE(Contains(html, href(pages[k - 1]) + "\u2190 previous") && FileExists(out + "/" + pages[k - 1]));
      if (k < 2)
         EXPECT_TRUE(Contains(html, href(pages[k + 1]) + "next \u2192") && FileExists(out + "/" + pages[k + 1]));
   }
   // The one failing pad is marked on its page, which has the switch to show only it.
   const std::string third = ReadFile(out + "/" + pages[2]);
   EXPECT_TRUE(std::regex_search(third, std::regex("<a class=\"pad[a-z ]* failing\" id=\"area31\"")));
   EXPECT_EQ(Count(third, " failing\" id=\"area"), 1);
   EXPECT_TRUE(Contains(third, "id=\"only-failing\"") && !Contains(ReadFile(out + "/" + pages[0]), "id=\"only-failing\""));
   // Each row names the page and pad that show it.
   nlohmann::json j = nlohmann::json::parse(ReadFile(out + ".json"), nullptr, false);
   int checked = 0;
   for (const auto &row : j["histograms"]) {
      const std::string path = row["path"].get<std::string>();
      const int i = std::stoi(path.substr(path.size() - 3));
      const std::string expected = std::string(pages[i / 100]) + "#pad" + std::to_string(i % 100 + 1);
      checked += row["page"].get<std::string>() == expected;
   }
   EXPECT_EQ(checked, kHistograms);
   EXPECT_TRUE(Contains(ReadFile(out + "/compare.html"), "big/h230"));
}

void ProgressAsItWorks()
{
   TRun r = Command("ref.root cand.root --out progress -j 2");
   // Off a terminal: plain lines, no control codes, a line per stage and a count.
   EXPECT_TRUE(r.out.find('\033') == std::string::npos && r.out.find('\r') == std::string::npos);
   EXPECT_TRUE(std::regex_search(r.out, std::regex("\\[ *[0-9.]+ s\\] reading the reference ref.root\n")));
   EXPECT_TRUE(Contains(r.out, "] drawing 250 pads on 3 pages\n"));
   EXPECT_TRUE(Contains(r.out, "] publishing 3 pages\n"));
   EXPECT_TRUE(std::regex_search(r.out, std::regex("\\]   pictures 253 of 253\n")));
   // The progress ends before the results: the report's line, the failing histograms, the counts.
   EXPECT_TRUE(Contains(r.out, "] done\nreport: progress/compare.html\nFAIL big/h230: "));
   TRun quiet = Command("ref.root cand.root --out quiet --quiet --no-pages");
   EXPECT_TRUE(!Contains(quiet.out, " s] "));
   EXPECT_EQ(Lines(quiet.out).size(), size_t(2));
}

} // namespace

void test_compare_runs_pages()
{
   WriteRun("ref.root", false);
   WriteRun("cand.root", true);
   PagesOfAFolder("1");
   PagesOfAFolder("3");
   ProgressAsItWorks();
   Finish("test_compare_runs_pages");
}
