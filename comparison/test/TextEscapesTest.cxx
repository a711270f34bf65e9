// The comparison's one set of escapes, a table of cases: any bytes become
// valid UTF-8 the same way for every writer (U+FFFD per stray byte), then
// each format's own escapes; the console's escape is unambiguous and leaves
// no control character, so that no name can end or start a line.
#include "../inc/TextEscapes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace CompareRunsLib;

TEST(TextEscapes, EveryWriterFromTheSameValidUtf8)
{
   const std::string r = "\xEF\xBF\xBD"; // U+FFFD
   struct TCase {
      const char *what;
      std::string in, utf8, console, json, xml, md;
   } cases[] = {
      {"plain ASCII", "calib/hPed", "calib/hPed", "calib/hPed", "\"calib/hPed\"", "calib/hPed", "calib/hPed"},
      {"valid UTF-8 kept", "\xCE\xBC-\xE2\x82\xAC", "\xCE\xBC-\xE2\x82\xAC", "\xCE\xBC-\xE2\x82\xAC",
       "\"\xCE\xBC-\xE2\x82\xAC\"", "\xCE\xBC-\xE2\x82\xAC", "\xCE\xBC-\xE2\x82\xAC"},
      {"a forged CI line", "x\n::error::y", "x\n::error::y", "x\\n::error::y", "\"x\\n::error::y\"",
       "x&#10;::error::y", "x ::error::y"},
      {"stray bytes, each replaced", "a\xFF\xFE" "b", "a" + r + r + "b", "a" + r + r + "b", "\"a" + r + r + "b\"",
       "a" + r + r + "b", "a" + r + r + "b"},
      {"a cut sequence at the end", "a\xE2\x82", "a" + r + r, "a" + r + r, "\"a" + r + r + "\"", "a" + r + r,
       "a" + r + r},
      {"an overlong slash and a surrogate", "\xC0\xAF\xED\xA0\x80", r + r + r + r + r, r + r + r + r + r,
       "\"" + r + r + r + r + r + "\"", r + r + r + r + r, r + r + r + r + r},
      {"controls: escape, bell, DEL, C1", "\x1b[2J\a\x7f\xC2\x9B", "\x1b[2J\a\x7f\xC2\x9B", "\\x1b[2J\\x07\\x7f\\x9b",
       "\"\\u001b[2J\\u0007\\u007f\xC2\x9B\"", r + "[2J" + r + "\x7f\xC2\x9B", " \\[2J  \xC2\x9B"},
      {"a backslash doubled on the console", "a\\nb", "a\\nb", "a\\\\nb", "\"a\\\\nb\"", "a\\nb", "a\\\\nb"},
      {"markup", "<i>&\"'|*_`", "<i>&\"'|*_`", "<i>&\"'|*_`", "\"\\u003ci>&\\\"'|*_`\"",
       "&lt;i&gt;&amp;&quot;&apos;|*_`", "\\<i\\>&\"'\\|\\*\\_\\`"},
   };
   for (const TCase &c : cases) {
      EXPECT_EQ(ValidUtf8(c.in), c.utf8) << c.what;
      EXPECT_EQ(ConsoleSafe(c.in), c.console) << c.what;
      EXPECT_EQ(JsonQuoted(c.in), c.json) << c.what;
      EXPECT_EQ(XmlText(c.in), c.xml) << c.what;
      EXPECT_EQ(MarkdownCell(c.in), c.md) << c.what;
      // Whatever goes in, no console text holds a byte below 0x20 or DEL.
      for (unsigned char ch : ConsoleSafe(c.in))
         EXPECT_TRUE(ch >= 0x20 && ch != 0x7f) << c.what;
   }
   EXPECT_EQ(MarkdownCode("a`b\nc\xFF"), "`a'b c" + r + "`");
   // Every byte value, alone: valid UTF-8 out, one replacement per stray byte.
   int stray = 0;
   for (int b = 0; b < 256; ++b)
      stray += ValidUtf8(std::string(1, char(b))) == r;
   EXPECT_EQ(stray, 128);
}

} // namespace
