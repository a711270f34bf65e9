// A DrawFList call walks ROOT's list of clean-ups (every canvas's pads,
// stacks, legends and every open file's objects) no more often when it draws
// more pads: its temporaries (the ratio views' copies, the captions' helpers)
// are never entered for ROOT's clean-up, and a pad is not cleared once per
// file. A walk is one call of RecursiveRemove on the list; an object of ours
// in the list counts them.
#include "harness/FileFixture.h"
#include "harness/TestHarness.h"

#include "TROOT.h"

#include <string>
#include <vector>

using namespace dltest;

namespace {

/// Counts the walks of ROOT's list of clean-ups, which calls it on each.
class TWalkCounter : public TNamed {
public:
   TWalkCounter() : TNamed("walk_counter", "") {}
   void RecursiveRemove(TObject *) override { ++fWalks; }
   long fWalks = 0;
};

/// Walks made by DrawFList("^h") over three files of `names` histograms each,
/// published with their comparisons, ratio views and captions.
long WalksOf(int names)
{
   std::vector<HistSpec> a, b, c;
   std::vector<std::string> keep;
   for (int i = 0; i < names; ++i)
      keep.push_back(Form("h%03d", i));
   for (int i = 0; i < names; ++i) {
      a.push_back({keep[i].c_str(), 10. + i, 100});
      b.push_back({keep[i].c_str(), 12. + i, 120});
      c.push_back({keep[i].c_str(), 8. + i, 80});
   }
   const std::string dir = Form("n%d", names);
   WriteFile(dir + "/a/f.root", a);
   WriteFile(dir + "/b/f.root", b);
   WriteFile(dir + "/c/f.root", c);
   for (const char *run : {"a", "b", "c"})
      TFile::Open((dir + "/" + run + "/f.root").c_str());
   TWalkCounter counter;
   gROOT->GetListOfCleanups()->Add(&counter);
   Capture([] { DrawFList("^h", "", 0, 0); });
   gROOT->GetListOfCleanups()->Remove(&counter);
   CloseAll();
   return counter.fWalks;
}

} // namespace

void test_cleanup_walks()
{
   // The session's first publication sets up what it keeps (ROOT's image
   // plugin, fonts, the copy of JSROOT): not counted.
   WalksOf(1);
   const long few = WalksOf(4), many = WalksOf(40);
   std::cout << "walks of ROOT's clean-ups: " << few << " for 4 pads, " << many << " for 40" << std::endl;
   EXPECT_EQ(many, few);
   Finish("test_cleanup_walks");
}
