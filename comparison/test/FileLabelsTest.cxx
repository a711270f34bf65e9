// How DrawFList names and colours its files: the folder of a name, the labels
// that tell files apart, and the colour of each file index.
#include "../inc/FileColours.h"
#include "../inc/FileFolder.h"
#include "../inc/FileLabels.h"

#include "TColor.h"
#include "TROOT.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace DrawListLib;

std::string Joined(const std::vector<TString> &labels)
{
   std::string s;
   for (const TString &l : labels)
      s += (s.empty() ? "" : "|") + std::string(l.Data());
   return s;
}

TEST(FileFolder, EverythingBeforeTheLastComponent)
{
   struct TCase {
      const char *path, *folder;
   };
   for (const TCase &k : {TCase{"run1/tpc.root", "run1"}, TCase{"a/f.root", "a"}, TCase{"f.root", "."},
                          TCase{"/f.root", "/"}, TCase{"/data//run2//f.root", "/data//run2"},
                          TCase{"c/d/e.root", "c/d"}, TCase{"root://host//a/f.root", "root://host//a"}})
      EXPECT_STREQ(FileFolder(k.path).Data(), k.folder) << "for " << k.path;
}

TEST(FileLabels, FoldersUnlessTheyMeet)
{
   struct TCase {
      std::vector<TString> names;
      const char *labels;
   };
   for (const TCase &k : {TCase{{"run1/tpc.root", "run2/tpc.root"}, "run1|run2"},
                          TCase{{"data/run1.root", "data/run2.root"}, "run1.root|run2.root"},
                          TCase{{"d/a.root", "d/b.root", "e/c.root"}, "a.root|b.root|e"},
                          // A replaced label that meets another takes the next longer part.
                          TCase{{"d/f.root", "d/g.root", "f.root/x.root"}, "d/f.root|g.root|f.root"},
                          TCase{{"d/f.root", "d/f.root"}, "d/f.root #0|d/f.root #1"},
                          TCase{{"only/one.root"}, "only"},
                          TCase{{}, ""}})
      EXPECT_EQ(Joined(FileLabels(k.names)), k.labels);
}

TEST(FileColor, RootsNineThenFortyOneThatDiffer)
{
   for (int l = 0; l < 9; ++l)
      EXPECT_EQ(FileColor(l), l + 1);
   std::set<int> seen;
   for (int l = 0; l < 50; ++l)
      seen.insert(FileColor(l));
   EXPECT_EQ(seen.size(), 50u);
   // From the tenth on: none white, none light (luminance of ROOT's RGB).
   for (int l = 9; l < 50; ++l) {
      const TColor *c = gROOT->GetColor(FileColor(l));
      ASSERT_NE(c, nullptr) << l;
      const float y = 0.2126f * c->GetRed() + 0.7152f * c->GetGreen() + 0.0722f * c->GetBlue();
      EXPECT_GE(y, 0.12f) << l;
      EXPECT_LE(y, 0.6f) << l;
   }
   // The table of 41 starts again after fifty files.
   EXPECT_EQ(FileColor(50), FileColor(9));
   EXPECT_EQ(FileColor(91), FileColor(50));
}

} // namespace
