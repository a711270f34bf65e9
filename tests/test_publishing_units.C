// The pure functions under the pages, each against a table of cases: file
// stems of canvas names, canvas names of patterns, HTML and URL escaping, the
// comparison record's text, and where a canvas picture is cut into strips.
#include "harness/TestHarness.h"

#include "../plotting/inc/HistSelection.h"
#include "../comparison/inc/ComparisonRecord.h"
#include "../publishing/inc/FileStem.h"
#include "../common/inc/HtmlText.h"
#include "../publishing/inc/PictureStrips.h"

#include <set>

using namespace dltest;
using DrawListLib::ESelectionVariant;

namespace {

struct TextCase {
   std::string in, out;
};

void FileStems()
{
   for (const TextCase &k : std::vector<TextCase>{{"pad_X_RC", "pad_X_RC"},
                                                  {"", "+"},
                                                  {"a b", "a+20b"},
                                                  {"../x", "+2E+2E+2Fx"},
                                                  {".hidden", "+2Ehidden"},
                                                  {"a+20b", "a+2B20b"},
                                                  {"\xC3\xA9\t", "+C3+A9+09"},
                                                  {"index", "+69ndex"},
                                                  {"compare", "+63ompare"},
                                                  {"Index", "Index"},
                                                  {"index_", "index_"},
                                                  {"+69ndex", "+2B69ndex"}})
      EXPECT_TEXT(DrawListLib::FileStem(k.in.c_str()).Data(), k.out);

   // Too long for a file name: the first whole bytes, "+h" and the name's MD5.
   // A "+XX" is never cut.
   struct LongCase {
      std::string name;
      size_t bytes; // bytes of the name whose stem is kept
   };
   for (const LongCase &k : {LongCase{std::string(300, 'a'), 166}, LongCase{std::string(100, ' '), 55}}) {
      const std::string stem = DrawListLib::FileStem(k.name.c_str()).Data();
      const std::string kept = DrawListLib::FileStem(k.name.substr(0, k.bytes).c_str()).Data();
      EXPECT_TRUE(stem.compare(0, kept.size() + 2, kept + "+h") == 0 && stem.size() == kept.size() + 2 + 32);
      EXPECT_TRUE(stem.size() <= size_t(DrawListLib::kMaxStemLength));
   }

   // One stem per name, none of them a folder page, a hidden file or a path.
   std::set<std::string> names = {"", "+2B", "a.b", "a/b", "a b", "a_b", "index", "+69ndex",
                                     "compare", "index.html", std::string(300, 'x'), std::string(300, 'x') + "y",
                                     std::string(299, 'x') + "yx"};
   for (int c = 1; c < 256; ++c)
      names.insert(std::string(1, char(c)));
   std::set<std::string> stems;
   for (const std::string &n : names) {
      const std::string s = DrawListLib::FileStem(n.c_str()).Data();
      stems.insert(s);
      EXPECT_TRUE(s != "index" && s != "compare" && s.find_first_of("./ \t\n") == std::string::npos);
   }
   EXPECT_EQ(stems.size(), names.size());
}

void CanvasNames()
{
   struct Case {
      const char *pattern, *ctitle;
      ESelectionVariant variant;
      const char *name;
   };
   for (const Case &k : {Case{"^pad_X_RC*", "", ESelectionVariant::kDrawList, "pad_X_RC"},
                         Case{"^Inner.*Pad$", "", ESelectionVariant::kDrawList, "InnerPad$"},
                         Case{"^Inner.*Pad$", "", ESelectionVariant::kDrawFList, "InnerPad"},
                         Case{"^SL.*", "_v2", ESelectionVariant::kDrawLaser, "SL_v2"},
                         Case{"a", "^b*", ESelectionVariant::kDrawF2List, "ab"},
                         // The order of the removals: "^" first leaves a ".*" to remove...
                         Case{".^*", "", ESelectionVariant::kDrawList, ""},
                         // ... ".*" first leaves a "." standing.
                         Case{".^*", "", ESelectionVariant::kDrawFList, "."}})
      EXPECT_TEXT(DrawListLib::MakeCanvasName(k.pattern, k.ctitle, k.variant).Data(), k.name);
}

void Escaping()
{
   for (const TextCase &k : std::vector<TextCase>{{"", ""},
                                                  {"a&b", "a&amp;b"},
                                                  {"<script>", "&lt;script&gt;"},
                                                  {"\"'", "&quot;&#39;"},
                                                  {"&amp;", "&amp;amp;"},
                                                  {"\t\n", "&#x2409;&#x240A;"},
                                                  {"\x01\x1F\x7F", "&#x2401;&#x241F;&#x2421;"},
                                                  {"\xCE\xB1 #sigma", "\xCE\xB1 #sigma"}})
      EXPECT_TEXT(DrawListLib::HtmlEscape(k.in.c_str()).Data(), k.out);

   for (const TextCase &k : std::vector<TextCase>{{"canvas.png", "canvas.png"},
                                                  {"a b", "a%20b"},
                                                  {"a/b", "a%2Fb"},
                                                  {"+69ndex.html", "%2B69ndex.html"},
                                                  {"%#?&", "%25%23%3F%26"},
                                                  {"-._~", "-._~"},
                                                  {"\xC3\xA9", "%C3%A9"}})
      EXPECT_TEXT(DrawListLib::UrlEscapeSegment(k.in.c_str()).Data(), k.out);

   for (const TextCase &k : std::vector<TextCase>{{"", ""},
                                                  {"a b.files/gen1/pad 3.png", "a%20b.files/gen1/pad%203.png"},
                                                  {"jsroot/jsroot.min.js", "jsroot/jsroot.min.js"},
                                                  {"/", "/"},
                                                  {"a//b", "a//b"}})
      EXPECT_TEXT(DrawListLib::UrlEscapePath(k.in.c_str()).Data(), k.out);
}

/// A page of one comparison pad with a reference and a tested file.
DrawListLib::TPageComparisons SmallPage()
{
   DrawListLib::TPageComparisons page;
   page.page = "cmp_.html";
   page.canvas = "cmp_";
   DrawListLib::TPadComparison pad;
   pad.pad = 2;
   pad.name = "h\t1";
   DrawListLib::TFileComparison ref, tested;
   ref.label = "run1";
   ref.histogram = "h\t1";
   ref.entries = 100;
   ref.state = DrawListLib::TFileComparison::kReference;
   tested = ref;
   tested.label = "run\\2";
   tested.entries = 0.5;
   tested.state = DrawListLib::TFileComparison::kTested;
   tested.ks = 0.25;
   tested.chi2 = 1e-300;
   pad.files = {ref, tested};
   page.pads = {pad};
   return page;
}

void ComparisonRecords()
{
   // The text kept on disk between sessions: a change here is a change of format.
   const std::string record = "# DrawList comparison record 1\n"
                              "page\tcmp_.html\tcmp_\n"
                              "pad\t2\th\\t1\n"
                              "file\trun1\th\\t1\t100\treference\t0\t0\n"
                              "file\trun\\\\2\th\\t1\t0.5\ttested\t0.25\t1e-300\n"
                              "end\n";
   EXPECT_TEXT(DrawListLib::FormatComparisonRecord(SmallPage()), record);
   DrawListLib::TPageComparisons back;
   EXPECT_TRUE(DrawListLib::ParseComparisonRecord(record, back) && back.pads.size() == 1 &&
               back.pads[0].name == "h\t1" && back.pads[0].files[1].label == "run\\2" &&
               back.pads[0].files[1].chi2 == 1e-300);

   // Texts that are no whole record, each one line away from the one above.
   struct Bad {
      const char *what, *from, *to;
   };
   for (const Bad &k : {Bad{"another header", "record 1\n", "record 2\n"},
                        Bad{"no end line", "end\n", ""},
                        Bad{"a line after the end", "end\n", "end\nend\n"},
                        Bad{"pad 0", "pad\t2", "pad\t0"},
                        Bad{"a number that is not one", "\t0.25\t", "\t0.25x\t"},
                        Bad{"an empty number", "\t100\t", "\t\t"},
                        Bad{"an unknown state", "\ttested\t", "\tdiffers\t"},
                        Bad{"a field too many", "reference\t0\t0\n", "reference\t0\t0\t0\n"},
                        Bad{"a file before any pad", "pad\t2\th\\t1\n", ""},
                        Bad{"a second page line", "page\tcmp_.html\tcmp_\n",
                            "page\tcmp_.html\tcmp_\npage\tx.html\tx\n"},
                        Bad{"an unknown line", "end\n", "note\tx\nend\n"}}) {
      const std::string bad = Replace(record, k.from, k.to);
      EXPECT_TRUE(bad != record);
      const bool parsed = DrawListLib::ParseComparisonRecord(bad, back);
      if (parsed)
         std::cout << "accepted as a record: " << k.what << std::endl;
      EXPECT_TRUE(!parsed);
   }
}

void Strips()
{
   // 13 pad rows of 46 pixels in a 600-pixel picture.
   std::vector<int> rows;
   for (int r = 0; r < 13; ++r)
      rows.push_back(r * 46);
   struct Case {
      std::vector<int> rows;
      int workers;
      size_t strips; // 0: painted whole
   };
   for (const Case &k : {Case{rows, 8, 4}, Case{rows, 9, 4}, Case{rows, 64, 6}, Case{rows, 3, 0}, Case{rows, 0, 0},
                         Case{{0, 300}, 16, 0}, Case{{0, 150, 300, 450}, 16, 2}, Case{{}, 16, 0}}) {
      const std::vector<std::pair<int, int>> s = DrawListLib::StripBounds(k.rows, 600, k.workers);
      EXPECT_EQ(s.size(), k.strips);
      // Top down, together the whole picture, cut only where a pad row begins.
      bool whole = s.empty() || (s.front().first == 0 && s.back().second == 600);
      for (size_t i = 0; i < s.size(); ++i) {
         whole = whole && s[i].first < s[i].second && (i == 0 || s[i].first == s[i - 1].second);
         whole = whole && std::count(k.rows.begin(), k.rows.end(), s[i].first) == 1;
      }
      EXPECT_TRUE(whole);
   }
}

} // namespace

void test_publishing_units()
{
   FileStems();
   CanvasNames();
   Escaping();
   ComparisonRecords();
   Strips();
   Finish("test_publishing_units");
}
