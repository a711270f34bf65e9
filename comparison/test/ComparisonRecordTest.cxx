// The comparison record kept on disk between sessions, as text and back: a
// change of this text is a change of format.
#include "../inc/ComparisonRecord.h"

#include <gtest/gtest.h>

namespace {

using namespace DrawListLib;

/// A page of one comparison pad with a reference and a tested file.
TPageComparisons SmallPage()
{
   TPageComparisons page;
   page.page = "cmp_.html";
   page.canvas = "cmp_";
   TPadComparison pad;
   pad.pad = 2;
   // The tab is also the record's field separator, so this name comes back whole only if it is
   // escaped.
   pad.name = "h\t1";
   TFileComparison ref, tested;
   ref.label = "run1";
   ref.histogram = "h\t1";
   ref.entries = 100;
   ref.state = TFileComparison::kReference;
   // Copied before the changes below, so both files share the histogram name, while ks and chi2 of
   // the reference stay as constructed and are expected as 0 in the record.
   tested = ref;
   tested.label = "run\\2";
   tested.entries = 0.5;
   tested.state = TFileComparison::kTested;
   tested.ks = 0.25;
   // Would be lost in a float or with a fixed number of decimals.
   tested.chi2 = 1e-300;
   pad.files = {ref, tested};
   page.pads = {pad};
   return page;
}

// The exact text expected for SmallPage. A tab inside a name is written as a backslash and a "t",
// and a backslash is doubled, so run\2 in memory stands as run\\2 in the file. A file line holds
// label, histogram, entries, state, ks and chi2.
const std::string kRecord = "# DrawList comparison record 1\n"
                            "page\tcmp_.html\tcmp_\n"
                            "pad\t2\th\\t1\n"
                            "file\trun1\th\\t1\t100\treference\t0\t0\n"
                            "file\trun\\\\2\th\\t1\t0.5\ttested\t0.25\t1e-300\n"
                            "end\n";

/// `text` with every `from` replaced by `to`.
std::string Replace(std::string text, const std::string &from, const std::string &to)
{
   // The search resumes behind the inserted text; otherwise replacing "end\n" by "end\nend\n"
   // would find its own result for ever.
   for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
   return text;
}

TEST(ComparisonRecord, TextAndBack)
{
   EXPECT_EQ(FormatComparisonRecord(SmallPage()), kRecord);
   TPageComparisons back;
   ASSERT_TRUE(ParseComparisonRecord(kRecord, back));
   // The sizes are asserted, not just expected, because the lines below index into these vectors.
   ASSERT_EQ(back.pads.size(), 1u);
   ASSERT_EQ(back.pads[0].files.size(), 2u);
   EXPECT_STREQ(back.pads[0].name.Data(), "h\t1");
   EXPECT_STREQ(back.pads[0].files[1].label.Data(), "run\\2");
   // Compared exactly: the number must survive the text without rounding.
   EXPECT_EQ(back.pads[0].files[1].chi2, 1e-300);
   // Formatting the parsed page again also covers the fields not compared one by one above.
   EXPECT_EQ(FormatComparisonRecord(back), kRecord);
}

TEST(ComparisonRecord, EveryStateWordReadsBack)
{
   for (TFileComparison::EState s : {TFileComparison::kReference, TFileComparison::kTested,
                                     TFileComparison::kOtherBinning, TFileComparison::kEmpty,
                                     TFileComparison::kNotTestable}) {
      TPageComparisons page = SmallPage();
      page.pads[0].files[1].state = s;
      TPageComparisons back;
      // Asserted because a failed parse might leave no pads to index; the state's word in the
      // message tells which round failed.
      ASSERT_TRUE(ParseComparisonRecord(FormatComparisonRecord(page), back)) << StateWord(s);
      EXPECT_EQ(back.pads[0].files[1].state, s) << StateWord(s);
   }
}

TEST(ComparisonRecord, TextsThatAreNoWholeRecord)
{
   // Each one line away from the whole record.
   struct TCase {
      const char *what, *from, *to;
   };
   // Each `from` occurs once in kRecord, so a case makes a single change. "0.25x" starts with a
   // good number, so the parser must check the field to its end; dropping the pad line leaves the
   // file lines directly after the page line.
   for (const TCase &k : {TCase{"another header", "record 1\n", "record 2\n"},
                          TCase{"no end line", "end\n", ""},
                          TCase{"a line after the end", "end\n", "end\nend\n"},
                          TCase{"pad 0", "pad\t2", "pad\t0"},
                          TCase{"a number that is not one", "\t0.25\t", "\t0.25x\t"},
                          TCase{"an empty number", "\t100\t", "\t\t"},
                          TCase{"an unknown state", "\ttested\t", "\tdiffers\t"},
                          TCase{"a field too many", "reference\t0\t0\n", "reference\t0\t0\t0\n"},
                          TCase{"a file before any pad", "pad\t2\th\\t1\n", ""},
                          TCase{"a second page line", "page\tcmp_.html\tcmp_\n",
                                "page\tcmp_.html\tcmp_\npage\tx.html\tx\n"},
                          TCase{"an unknown line", "end\n", "note\tx\nend\n"}}) {
      const std::string bad = Replace(kRecord, k.from, k.to);
      // Catches a case whose `from` no longer occurs in kRecord after a change of format: the text
      // would stay a whole record and the case would test nothing.
      ASSERT_NE(bad, kRecord) << k.what;
      TPageComparisons back;
      EXPECT_FALSE(ParseComparisonRecord(bad, back)) << "accepted as a record: " << k.what;
   }
}

} // namespace
