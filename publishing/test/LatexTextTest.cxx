// Titles' TLatex markup as a page shows it, as HTML and as plain text, and
// counts as a person reads them.
#include "../inc/CountText.h"
#include "../inc/LatexText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each title is converted twice, since HTML can nest any markup in tags while plain text depends
// on which characters Unicode offers as subscripts or superscripts.
TEST(LatexText, ReadsAsText)
{
   struct TCase {
      std::string in, html, text;
   };
   // In plain text "_{1}" becomes a subscript digit, but "_{T}" stays "_T". Without braces a
   // script takes one character, so "_RC" lowers only the R in HTML. An unknown command stays as
   // written, "##" gives one "#", and an unclosed brace is dropped.
   for (const TCase &k : {TCase{"Track #eta", "Track \u03B7", "Track \u03B7"},
                          TCase{"p_{T} [GeV]", "p<sub>T</sub> [GeV]", "p_T [GeV]"},
                          TCase{"#phi_{1}^{2}", "\u03C6<sub>1</sub><sup>2</sup>", "\u03C6\u2081\u00B2"},
                          TCase{"x^{-12}", "x<sup>-12</sup>", "x\u207B\u00B9\u00B2"},
                          TCase{"#Delta#sigma / #mu", "\u0394\u03C3 / \u03BC", "\u0394\u03C3 / \u03BC"},
                          TCase{"#frac{dN}{d#eta}", "(dN)/(d\u03B7)", "(dN)/(d\u03B7)"},
                          TCase{"#sqrt{s} = 13", "\u221As = 13", "\u221As = 13"},
                          TCase{"#font[12]{E}_{tot} #pm 1", "E<sub>tot</sub> \u00B1 1", "E\u209C\u2092\u209C \u00B1 1"},
                          TCase{"\\sigma_{x} \\(mm\\)", "\u03C3<sub>x</sub> mm", "\u03C3\u2093 mm"},
                          TCase{"a<b> & #unknown ##1", "a&lt;b&gt; &amp; #unknown #1", "a<b> & #unknown #1"},
                          TCase{"pad_X_RC", "pad<sub>X</sub><sub>R</sub>C", "pad_X_RC"},
                          TCase{"open {brace_", "open brace_", "open brace_"},
                          TCase{"#bar{x}", "x\u0304", "x\u0304"},
                          TCase{"", "", ""}}) {
      EXPECT_EQ(DrawListLib::LatexHtml(k.in.c_str()).Data(), k.html) << "for " << k.in;
      EXPECT_EQ(DrawListLib::LatexText(k.in.c_str()).Data(), k.text) << "for " << k.in;
   }
}

TEST(CountText, GroupsWholeNumbers)
{
   struct TCase {
      double in;
      // A std::string makes EXPECT_EQ compare characters; two char pointers would be compared by
      // address.
      std::string out;
   };
   // The sign does not count towards a group of three, 123456789012 lies beyond a 32-bit int, and
   // 1e20, though whole, keeps its exponent.
   for (const TCase &k : {TCase{0, "0"}, TCase{999, "999"}, TCase{1000, "1,000"}, TCase{2e6, "2,000,000"},
                          TCase{-12345, "-12,345"}, TCase{123456789012, "123,456,789,012"}, TCase{2.5, "2.5"},
                          TCase{1e20, "1e+20"}})
      EXPECT_EQ(DrawListLib::CountText(k.in).Data(), k.out) << "for " << k.in;
}

} // namespace
