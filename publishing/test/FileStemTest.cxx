// File stems of canvas names: one-to-one, never a path, a hidden file or one
// of the folder's own pages, and short enough for a file name.
#include "../inc/FileStem.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(FileStem, Escapes)
{
   struct TCase {
      std::string in, out;
   };
   for (const TCase &k : {TCase{"pad_X_RC", "pad_X_RC"},
                          TCase{"", "+"},
                          TCase{"a b", "a+20b"},
                          TCase{"../x", "+2E+2E+2Fx"},
                          TCase{".hidden", "+2Ehidden"},
                          TCase{"a+20b", "a+2B20b"},
                          TCase{"\xC3\xA9\t", "+C3+A9+09"},
                          TCase{"index", "+69ndex"},
                          TCase{"compare", "+63ompare"},
                          TCase{"Index", "Index"},
                          TCase{"index_", "index_"},
                          TCase{"+69ndex", "+2B69ndex"}})
      EXPECT_EQ(DrawListLib::FileStem(k.in.c_str()).Data(), k.out) << "for " << k.in;
}

TEST(FileStem, TooLongKeepsWholeEscapesAndAHash)
{
   // The first whole bytes, "+h" and the name's MD5; a "+XX" is never cut.
   struct TCase {
      std::string name;
      size_t bytes; ///< bytes of the name whose stem is kept
   };
   for (const TCase &k : {TCase{std::string(300, 'a'), 166}, TCase{std::string(100, ' '), 55}}) {
      const std::string stem = DrawListLib::FileStem(k.name.c_str()).Data();
      const std::string kept = DrawListLib::FileStem(k.name.substr(0, k.bytes).c_str()).Data();
      EXPECT_EQ(stem.substr(0, kept.size() + 2), kept + "+h");
      EXPECT_EQ(stem.size(), kept.size() + 2 + 32);
      EXPECT_LE(stem.size(), size_t(DrawListLib::kMaxStemLength));
   }
}

TEST(FileStem, OneStemPerNameAndNoneAPath)
{
   std::set<std::string> names = {"", "+2B", "a.b", "a/b", "a b", "a_b", "index", "+69ndex",
                                  "compare", "index.html", std::string(300, 'x'), std::string(300, 'x') + "y",
                                  std::string(299, 'x') + "yx"};
   for (int c = 1; c < 256; ++c)
      names.insert(std::string(1, char(c)));
   std::set<std::string> stems;
   for (const std::string &n : names) {
      const std::string s = DrawListLib::FileStem(n.c_str()).Data();
      stems.insert(s);
      EXPECT_TRUE(s != "index" && s != "compare") << s;
      EXPECT_EQ(s.find_first_of("./ \t\n"), std::string::npos) << s;
   }
   EXPECT_EQ(stems.size(), names.size());
}

} // namespace
