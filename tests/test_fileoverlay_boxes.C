// DrawFList makes each statistics box with the call of ROOT's painter that
// makes it, without painting the pad once per file, and paints each pad once:
// its pages (pictures, pad data, ratio views, captions, records) are byte for
// byte those of the road that painted each histogram alone and updated the
// canvas before placing its box, and named the stack's axes by painting the
// pad (DRAWLIST_TEST_STATS_BY_PAINTING), on two example runs and on
// histograms of every kind a box depends on (2-D and 3-D, a profile, a
// stored fit shown in the box, one without a box, styles that print more).
#include "../examples/MakeExampleData.C"
#include "harness/TestHarness.h"
#include "harness/PageFiles.h"

#include "TF1.h"
#include "TFile.h"
#include "TH2F.h"
#include "TH3F.h"
#include "TProfile.h"
#include "TRandom3.h"
#include "TStyle.h"

#include <functional>
#include <map>

using namespace dltest;

namespace {

/// Two runs of histograms of each kind, in folders of their own.
void WriteKinds(const char *path, int run)
{
   gSystem->mkdir(gSystem->GetDirName(path), kTRUE);
   TFile f(path, "RECREATE");
   TRandom3 rnd(run);
   TH2F map("k_map", "map;x;y", 20, -2, 2, 30, -3, 3);
   TProfile prof("k_prof", "profile;x;<y>", 25, 0, 5);
   TH1F fit("k_fit", "fitted;x;n", 40, -4, 4);
   TH1F plain("k_nobox", "no box", 10, 0, 10);
   TH3F cube("k_cube", "cube", 6, 0, 1, 6, 0, 1, 6, 0, 1);
   for (int i = 0; i < 2000 * run; ++i) {
      const double x = rnd.Gaus(0, 1), y = rnd.Gaus(0.1 * run, 1);
      map.Fill(x, y);
      prof.Fill(2.5 + x, y);
      fit.Fill(x + 0.05 * run);
      plain.Fill(5 + 2 * x);
      cube.Fill(rnd.Rndm(), rnd.Rndm(), rnd.Rndm());
   }
   fit.Fit("gaus", "Q0");
   fit.GetFunction("gaus")->ResetBit(TF1::kNotDraw);
   plain.SetStats(kFALSE);
   f.Write();
}

/// Every file a publication in `folder` left, by name: the pages, the files
/// each page shows, the comparison records and compare.html, with the names
/// of the generation folders (made at random) taken out. The index lists
/// pages by time and is left out.
std::map<std::string, std::string> PublishedFiles(const std::string &folder)
{
   std::map<std::string, std::string> files;
   std::vector<std::string> gens;
   auto add = [&](const std::string &name, const std::string &path) { files[name] = ReadFile(path); };
   for (const std::string &entry : Listing(folder)) {
      if (entry.size() < 6 || entry.compare(entry.size() - 5, 5, ".html") || entry == "index.html")
         continue;
      add(entry, folder + "/" + entry);
      const std::string stem = entry.substr(0, entry.size() - 5);
      const std::string gen = ShownGeneration(folder + "/" + stem);
      if (gen.empty())
         continue;
      gens.push_back(gen);
      const std::string shown = folder + "/" + stem + ".files/" + gen;
      for (const std::string &f : Listing(shown))
         add(stem + "/" + f, shown + "/" + f);
   }
   for (const std::string &f : Listing(folder + "/compare.data"))
      add("compare.data/" + f, folder + "/compare.data/" + f);
   for (auto &file : files)
      for (const std::string &gen : gens)
         if (file.first.rfind(".png") != file.first.size() - 4)
            file.second = Replace(file.second, gen, "genXXXXXX");
   return files;
}

/// Opens `runs`, runs `calls` in `folder` with the boxes made by the road
/// asked for, and leaves no canvas and no file open behind.
void PublishRoad(bool byPainting, const std::string &folder, const std::vector<std::string> &runs,
                 const std::function<void()> &calls)
{
   const std::string here = gSystem->WorkingDirectory();
   gSystem->mkdir(folder.c_str(), kTRUE);
   gSystem->ChangeDirectory(folder.c_str());
   if (byPainting)
      gSystem->Setenv("DRAWLIST_TEST_STATS_BY_PAINTING", "1");
   for (const std::string &r : runs)
      TFile::Open(r.c_str());
   Capture(calls);
   gSystem->Unsetenv("DRAWLIST_TEST_STATS_BY_PAINTING");
   gROOT->GetListOfCanvases()->Delete();
   gROOT->CloseFiles();
   gSystem->ChangeDirectory(here.c_str());
}

/// Both roads over the same files: the same files, byte for byte.
void ExpectSamePages(const char *what, const std::vector<std::string> &runs, const std::function<void()> &calls)
{
   const std::string here = gSystem->WorkingDirectory();
   const std::string painted = here + "/" + what + "-painted", made = here + "/" + what + "-made";
   PublishRoad(true, painted, runs, calls);
   PublishRoad(false, made, runs, calls);
   const std::map<std::string, std::string> a = PublishedFiles(painted), b = PublishedFiles(made);
   EXPECT_TRUE(a.size() > 10);
   EXPECT_EQ(a.size(), b.size());
   int differing = 0;
   for (const auto &file : a) {
      auto other = b.find(file.first);
      if (other != b.end() && other->second == file.second)
         continue;
      if (++differing <= 5)
         EXPECT_TEXT(std::string(what) + ": " + file.first + " differs",
                     std::string(what) + ": " + file.first + " the same");
   }
   EXPECT_EQ(differing, 0);
}

} // namespace

void test_fileoverlay_boxes()
{
   const std::string here = gSystem->WorkingDirectory();
   MakeExampleData("runs/run1/tpc.root", 1);
   MakeExampleData("runs/run2/tpc.root", 2);
   ExpectSamePages("example", {here + "/runs/run1/tpc.root", here + "/runs/run2/tpc.root"},
                   [] { DrawFList("*", "", 0, 0); });

   WriteKinds("kinds/a/k.root", 1);
   WriteKinds("kinds/b/k.root", 2);
   ExpectSamePages("kinds", {here + "/kinds/a/k.root", here + "/kinds/b/k.root"}, [] {
      // Everything a box can print, fit parameters included; a box keeps
      // what it prints, so the second call over the same histograms too.
      gStyle->SetOptStat(111111111);
      gStyle->SetOptFit(1111);
      DrawFList("^k_", "all", 0, 0);
      DrawFList("^k_", "again", 0, 0);
   });
   Finish("test_fileoverlay_boxes");
}
