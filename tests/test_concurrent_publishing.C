// Many ROOT sessions publishing into one folder at once, over several rounds:
// every page is listed in the index exactly once, the index is one whole page,
// each page shows a whole set of its own files, and no temporary is left.
#include "harness/TestHarness.h"
#include "harness/PageFiles.h"

#include <map>

using namespace dltest;

void test_concurrent_publishing()
{
   const TString src = gSystem->DirName(gSystem->DirName(__FILE__));
   const int sessions = 6, rounds = 3;
   const char *tags = "abcdef";
   gSystem->mkdir("site");
   TString all;
   for (int s = 0; s < sessions; ++s)
      all += TString::Format("(cd site && %s/scripts/root -l -b -q -e 'gSystem->Load(\"%s/macros/DrawList_C.so\")' "
                             "'%s/tests/harness/publish_pages.C(\"%c\",%d,%d)' >session_%c.log 2>&1) & ",
                             src.Data(), src.Data(), src.Data(), tags[s], sessions, rounds, tags[s]);
   all += "wait";
   EXPECT_EQ(gSystem->Exec(all), 0);

   std::vector<std::string> stems = {"conc_shared_h"};
   for (int s = 0; s < sessions; ++s)
      stems.push_back(std::string("conc_") + tags[s] + "_h");

   const std::string index = ReadFile("site/index.html");
   EXPECT_TRUE(index.rfind("<!DOCTYPE html>", 0) == 0);
   EXPECT_TRUE(index.find("</html>") == index.size() - 8);
   std::map<std::string, int> listed;
   for (const std::string &link : IndexLinks(index))
      listed[link]++;
   EXPECT_EQ(listed.size(), stems.size());
   for (const std::string &stem : stems) {
      EXPECT_EQ(listed[stem + ".html"], 1);
      int files = 0;
      const std::string problems = PageProblems("site", stem, &files);
      EXPECT_TEXT(problems, "");
      EXPECT_EQ(files, 1 + 2 * 3); // the canvas, and per pad its picture and data
      // The page shown and the one it replaced, no more.
      int generations = 0;
      for (const std::string &e : Listing("site/" + stem + ".files"))
         generations += e.rfind("gen", 0) == 0;
      EXPECT_TRUE(generations >= 1 && generations <= 2);
   }
   const std::vector<std::string> left = LeftTemporaries("site");
   EXPECT_TRUE(left.empty());
   for (const std::string &l : left)
      std::cerr << "left: " << l << "\n";
   // No session said anything went wrong.
   for (int s = 0; s < sessions; ++s) {
      const std::string log = ReadFile(Form("site/session_%c.log", tags[s]));
      EXPECT_TEXT(RootErrors(log), "");
      EXPECT_TRUE(Contains(log, "no. of histograms"));
   }
   Finish("test_concurrent_publishing");
}
