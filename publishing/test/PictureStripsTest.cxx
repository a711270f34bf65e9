// Where a canvas picture is cut into strips for its workers.
#include "../inc/PictureStrips.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(StripBounds, CutOnlyWherePadRowsBegin)
{
   // 13 pad rows of 46 pixels in a 600-pixel picture.
   std::vector<int> rows;
   for (int r = 0; r < 13; ++r)
      rows.push_back(r * 46);
   struct TCase {
      std::vector<int> rows;
      int workers;
      size_t strips; ///< 0: painted whole
   };
   for (const TCase &k : {TCase{rows, 8, 4}, TCase{rows, 9, 4}, TCase{rows, 64, 6}, TCase{rows, 3, 0},
                          TCase{rows, 0, 0}, TCase{{0, 300}, 16, 0}, TCase{{0, 150, 300, 450}, 16, 2},
                          TCase{{}, 16, 0}}) {
      const std::vector<std::pair<int, int>> s = DrawListLib::StripBounds(k.rows, 600, k.workers);
      ASSERT_EQ(s.size(), k.strips) << k.rows.size() << " rows, " << k.workers << " workers";
      if (s.empty())
         continue;
      // Top down, together the whole picture, each strip cut where a pad row begins.
      EXPECT_EQ(s.front().first, 0);
      EXPECT_EQ(s.back().second, 600);
      for (size_t i = 0; i < s.size(); ++i) {
         EXPECT_LT(s[i].first, s[i].second);
         if (i > 0) {
            EXPECT_EQ(s[i].first, s[i - 1].second);
         }
         EXPECT_EQ(std::count(k.rows.begin(), k.rows.end(), s[i].first), 1);
      }
   }
}

} // namespace
