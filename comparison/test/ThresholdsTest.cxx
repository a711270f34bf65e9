// Which threshold each test takes for a histogram path: the first rule that
// matches and sets it, else the default; and the errors of bad assignments
// and rules.
#include "../inc/HistogramTests.h"
#include "../inc/Thresholds.h"

#include <gtest/gtest.h>

namespace {

using namespace CompareRunsLib;

TEST(ParseAssignment, TestsAndNumbers)
{
   struct TCase {
      std::string text;
      bool ok;
      // Rows with ok false are checked for their error only, so their test and value columns are
      // fillers.
      ETest test;
      double value;
      std::string error; ///< a part of the error
   };
   // Zero is accepted, as the bound is inclusive. Trailing characters, infinities, NaN and a value
   // too large for a double (1e999) are all refused.
   for (const TCase &k : {TCase{"ks=0.05", true, ETest::kKs, 0.05, ""},
                          TCase{"exact=0", true, ETest::kExact, 0, ""},
                          TCase{"maxrel=1e-3", true, ETest::kMaxRel, 1e-3, ""},
                          TCase{"ks", false, ETest::kKs, 0, "is no TEST=VALUE"},
                          TCase{"bogus=1", false, ETest::kKs, 0, "unknown test \"bogus\""},
                          TCase{"ks=", false, ETest::kKs, 0, "is no number of 0 or more"},
                          TCase{"ks=x", false, ETest::kKs, 0, "is no number"},
                          TCase{"ks=0.1x", false, ETest::kKs, 0, "is no number"},
                          TCase{"norm=-1", false, ETest::kKs, 0, "of 0 or more"},
                          TCase{"norm=inf", false, ETest::kKs, 0, "is no number"},
                          TCase{"norm=nan", false, ETest::kKs, 0, "is no number"},
                          TCase{"norm=1e999", false, ETest::kKs, 0, "is no number"}}) {
      ETest t = ETest::kKs;
      // No row expects -1, so a parse that returns true without writing the value fails the
      // comparison below. The test starts at kKs, so only the exact and maxrel rows show that it
      // is written too.
      double v = -1;
      std::string error;
      EXPECT_EQ(ParseAssignment(k.text, t, v, error), k.ok) << k.text;
      if (k.ok) {
         EXPECT_EQ(t, k.test) << k.text;
         EXPECT_EQ(v, k.value) << k.text;
      } else {
         EXPECT_NE(error.find(k.error), std::string::npos) << k.text << ": " << error;
      }
   }
}

TEST(Thresholds, FirstMatchingRuleThatSetsTheTest)
{
   TThresholds th;
   std::string error;
   ASSERT_TRUE(th.SetDefault("ks=0.001", error)) << error;
   // The order of the rules matters: calib/hNorm matches the first two, and takes norm=0.2 from
   // the first but maxrel=0.3 from the second, because the first sets no maxrel. Swapped, norm
   // would come out as 0.01.
   ASSERT_TRUE(th.AddRules("# looser for calibration\n"
                           "^calib/hNorm$  norm=0.2\n"
                           "^calib/        norm=0.01 maxrel=0.3   # a comment after the rule\n"
                           "\n"
                           "hPed$ ks=0.5\n",
                           "rules.txt", error))
      << error;
   struct TCase {
      ETest test;
      std::string path;
      double threshold;
   };
   // A pattern may match anywhere in the path unless anchored: hPed$ finds a/hPed but not
   // a/hPedestal, which falls back to the 0.001 set above. A matching rule that leaves a test out
   // also leaves its default, as for chi2 of a/hPed.
   for (const TCase &k : {TCase{ETest::kNorm, "calib/hNorm", 0.2}, TCase{ETest::kNorm, "calib/hOther", 0.01},
                          TCase{ETest::kMaxRel, "calib/hNorm", 0.3}, TCase{ETest::kNorm, "hNorm", 0.05},
                          TCase{ETest::kKs, "calib/hNorm", 0.001}, TCase{ETest::kKs, "a/hPed", 0.5},
                          TCase{ETest::kKs, "a/hPedestal", 0.001}, TCase{ETest::kChi2, "a/hPed", 0.01},
                          TCase{ETest::kExact, "anything", 0}})
      EXPECT_EQ(th.For(k.test, k.path), k.threshold) << TestName(k.test) << " of " << k.path;
}

TEST(Thresholds, BadRulesNameTheirLine)
{
   struct TCase {
      std::string text, error;
   };
   // Comment lines count towards the reported line number, and a good rule before a bad one does
   // not hide the error.
   for (const TCase &k : {TCase{"ok ks=1\n^a( ks=1\n", "f:2: invalid regular expression \"^a(\""},
                          TCase{"^a\n", "f:1: a rule needs at least one TEST=VALUE"},
                          TCase{"# c\n^a ks=1 bogus=2\n", "f:2: unknown test \"bogus\""},
                          TCase{"^a ks=-1\n", "f:1: threshold \"-1\" of ks is no number of 0 or more"}}) {
      // A new object for each row keeps rules from one text out of the next.
      TThresholds th;
      std::string error;
      EXPECT_FALSE(th.AddRules(k.text, "f", error)) << k.text;
      // Only the start of the message is compared, so text may follow it.
      EXPECT_EQ(error.substr(0, k.error.size()), k.error) << k.text;
   }
   TThresholds th;
   std::string error;
   EXPECT_FALSE(th.ReadFile("no/such/thresholds.txt", error));
   EXPECT_EQ(error, "cannot read the thresholds file no/such/thresholds.txt");
}

} // namespace
