// Every collecting procedure over ROOT files that nobody here wrote: the
// tutorial files that ship with ROOT (trees, RNTuples, images, fit results,
// histograms of many classes). Each call must end normally, publish its page
// and give no error (no ROOT message from Error up).
#include "harness/TestHarness.h"
#include "harness/FileFixture.h"

#include "TFile.h"

#include <algorithm>
#include <functional>

using namespace dltest;

/// Every *.root file under `dir`, found recursively, in name order.
static void FindRootFiles(const std::string &dir, std::vector<std::string> &found)
{
   for (const std::string &e : Listing(dir)) {
      const std::string path = dir + "/" + e;
      FileStat_t st;
      if (gSystem->GetPathInfo(path.c_str(), st) != 0)
         continue;
      if (R_ISDIR(st.fMode))
         FindRootFiles(path, found);
      else if (e.size() > 5 && e.compare(e.size() - 5, 5, ".root") == 0)
         found.push_back(path);
   }
}

/// The tutorials of the project's ROOT, in its virtual environment.
static std::string TutorialDir(const std::string &src)
{
   const std::string lib = src + "/.venv/lib";
   for (const std::string &e : DirEntries(lib.c_str()))
      if (e.rfind("python3", 0) == 0) {
         const std::string dir = lib + "/" + e + "/site-packages/ROOT/tutorials";
         if (FileExists(dir))
            return dir;
      }
   return "";
}


/// The name a file's pages get: its base name without ".root", "_" kept.
static std::string Tag(const std::string &path)
{
   std::string base = path.substr(path.rfind('/') + 1);
   return base.substr(0, base.size() - 5);
}

void test_tutorial_files()
{
   const std::string src = gSystem->DirName(gSystem->DirName(__FILE__));
   const std::string dir = TutorialDir(src);
   std::vector<std::string> files;
   FindRootFiles(dir, files);
   auto has = [&](const char *name) {
      return std::any_of(files.begin(), files.end(), [&](const std::string &f) { return Tag(f) == name; });
   };
   EXPECT_TRUE(has("hsimple") && has("gallery"));
   std::cout << files.size() << " tutorial files under " << dir << std::endl;

   // The multi-file procedures keep the "." of their pattern in the canvas
   // name, which the page's file name writes as "+2E".
   struct Call {
      const char *suffix; ///< appended to the file's tag: the canvas title
      const char *canvasPrefix;
      const char *pagePrefix;
      bool publishes;
      std::function<void(const char *)> run;
   };
   const std::vector<Call> calls = {
      {"", "", "", true, [](const char *t) { DrawList("*", t); }},
      {"_maps", "", "", false, [](const char *t) { DrawList("*", t, 0, 0, 0, 0, 0, 0, 9, kFALSE); }},
      {"_laser", "", "", true, [](const char *t) { DrawLaser("*", t); }},
      {"_flist", ".", "+2E", true, [](const char *t) { DrawFList(".", t); }},
      {"_f2list", ".", "", false, [](const char *t) { DrawF2List(".", t); }},
   };
   int drawn = 0;
   for (const std::string &path : files) {
      for (const Call &call : calls) {
         CloseAll();
         TFile *f = TFile::Open(path.c_str());
         EXPECT_TRUE(f && !f->IsZombie());
         const std::string tag = Tag(path) + call.suffix;
         const std::string out = Capture([&] { call.run(tag.c_str()); });
         EXPECT_TRUE(RootErrors(out).empty() || (std::cerr << path << " " << tag << ":\n" << out, false));
         if (!Contains(out, "no. of histograms "))
            continue;
         drawn++;
         EXPECT_TRUE(FindCanvas((call.canvasPrefix + tag).c_str()) != nullptr);
         if (call.publishes)
            EXPECT_TRUE(FileExists(call.pagePrefix + tag + ".html"));
      }
   }
   // hsimple.root holds hpx, hpxpy and hprof beside its ntuple.
   EXPECT_TRUE(drawn >= 5);

   // All of them open at once.
   CloseAll();
   for (const std::string &path : files)
      TFile::Open(path.c_str());
   for (const Call &call : {calls[3], calls[4]}) {
      const std::string tag = std::string("all") + call.suffix;
      const std::string out = Capture([&] { call.run(tag.c_str()); });
      EXPECT_TRUE(RootErrors(out).empty() || (std::cerr << tag << ":\n" << out, false));
      EXPECT_TRUE(Contains(out, "No. input files " + std::to_string(files.size()) + "\n"));
      EXPECT_TRUE(FindCanvas((call.canvasPrefix + tag).c_str()) != nullptr);
      if (call.publishes)
         EXPECT_TRUE(FileExists(call.pagePrefix + tag + ".html"));
   }
   CloseAll();
   Finish("test_tutorial_files");
}
