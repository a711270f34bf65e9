// The canvas name each procedure makes of its pattern and title.
#include "../inc/HistSelection.h"

#include <gtest/gtest.h>

namespace {

using DrawListLib::ESelectionVariant;

TEST(MakeCanvasName, EachVariantsRemovals)
{
   struct TCase {
      const char *pattern, *ctitle;
      ESelectionVariant variant;
      const char *name;
   };
   for (const TCase &k : {TCase{"^pad_X_RC*", "", ESelectionVariant::kDrawList, "pad_X_RC"},
                          TCase{"^Inner.*Pad$", "", ESelectionVariant::kDrawList, "InnerPad$"},
                          TCase{"^Inner.*Pad$", "", ESelectionVariant::kDrawFList, "InnerPad"},
                          TCase{"^SL.*", "_v2", ESelectionVariant::kDrawLaser, "SL_v2"},
                          TCase{"a", "^b*", ESelectionVariant::kDrawF2List, "ab"},
                          // The order of the removals: "^" first leaves a ".*" to remove...
                          TCase{".^*", "", ESelectionVariant::kDrawList, ""},
                          // ... ".*" first leaves a "." standing.
                          TCase{".^*", "", ESelectionVariant::kDrawFList, "."}})
      EXPECT_STREQ(DrawListLib::MakeCanvasName(k.pattern, k.ctitle, k.variant).Data(), k.name)
         << "for " << k.pattern << " " << k.ctitle;
}

} // namespace
