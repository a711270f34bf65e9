// Escaping of the texts and file names written into pages, against tables of cases.
#include "../inc/HtmlText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The strings hold raw bytes; the escapers' results are compared through Data(), by content
// against a std::string.
struct TTextCase {
   std::string in, out;
};

TEST(HtmlEscape, MarkupAndControlCharacters)
{
   // The "&amp;amp;" case pins that input already escaped is escaped again, since the function
   // does not recognise entities. The last case keeps its UTF-8 bytes and the '#' unchanged.
   for (const TTextCase &k : {TTextCase{"", ""},
                              TTextCase{"a&b", "a&amp;b"},
                              TTextCase{"<script>", "&lt;script&gt;"},
                              TTextCase{"\"'", "&quot;&#39;"},
                              TTextCase{"&amp;", "&amp;amp;"},
                              TTextCase{"\t\n", "&#x2409;&#x240A;"},
                              TTextCase{"\x01\x1F\x7F", "&#x2401;&#x241F;&#x2421;"},
                              TTextCase{"\xCE\xB1 #sigma", "\xCE\xB1 #sigma"}})
      EXPECT_EQ(DrawListLib::HtmlEscape(k.in.c_str()).Data(), k.out) << "for " << k.in;
}

TEST(UrlEscape, Segments)
{
   // A slash inside a segment is data and becomes %2F, unlike in the path test below. The two
   // bytes of a UTF-8 letter are escaped one by one, with upper-case digits.
   for (const TTextCase &k : {TTextCase{"canvas.png", "canvas.png"},
                              TTextCase{"a b", "a%20b"},
                              TTextCase{"a/b", "a%2Fb"},
                              TTextCase{"+69ndex.html", "%2B69ndex.html"},
                              TTextCase{"%#?&", "%25%23%3F%26"},
                              TTextCase{"-._~", "-._~"},
                              TTextCase{"\xC3\xA9", "%C3%A9"}})
      EXPECT_EQ(DrawListLib::UrlEscapeSegment(k.in.c_str()).Data(), k.out) << "for " << k.in;
}

TEST(UrlEscape, PathsKeepTheirSeparators)
{
   // Empty segments must survive: "/" is two empty pieces around one slash, and "a//b" keeps both
   // slashes.
   for (const TTextCase &k : {TTextCase{"", ""},
                              TTextCase{"a b.files/gen1/pad 3.png", "a%20b.files/gen1/pad%203.png"},
                              TTextCase{"jsroot/jsroot.min.js", "jsroot/jsroot.min.js"},
                              TTextCase{"/", "/"},
                              TTextCase{"a//b", "a//b"}})
      EXPECT_EQ(DrawListLib::UrlEscapePath(k.in.c_str()).Data(), k.out) << "for " << k.in;
}

TEST(UrlUnescape, BackToTheBytes)
{
   // Hex digits of either case are accepted. The last three inputs lack two hex digits after the
   // '%', so they come back unchanged.
   for (const TTextCase &k : {TTextCase{"a%20b", "a b"},
                              TTextCase{"%2B69ndex.html", "+69ndex.html"},
                              TTextCase{"%c3%A9", "\xC3\xA9"},
                              TTextCase{"100%", "100%"},
                              TTextCase{"%2", "%2"},
                              TTextCase{"%zz", "%zz"}})
      EXPECT_EQ(DrawListLib::UrlUnescape(k.in), k.out) << "for " << k.in;
   // Every byte survives the way there and back.
   std::string all;
   // Starts at 1 because a zero byte would end the C string passed to UrlEscapeSegment.
   for (int c = 1; c < 256; ++c)
      all += char(c);
   // The '%' byte itself returns intact because the escaper writes it as %25, leaving no bare '%'
   // for UrlUnescape to misread.
   EXPECT_EQ(DrawListLib::UrlUnescape(DrawListLib::UrlEscapeSegment(all.c_str()).Data()), all);
}

} // namespace
