/*
 * Turns a title in ROOT's LaTeX-like notation into HTML or plain text. TParser reads the string
 * once from left to right and yields a list of pieces, in which text is already decoded to Unicode
 * and each sub- or superscript holds a list of its own. Html() and Text() then walk that tree
 * recursively, the first with nested tags, the second with Unicode script characters or "^(...)"
 * where those do not exist. Escaping is left to Html(), so the pieces themselves hold raw text.
 */
#include "../inc/LatexText.h"

#include "../../common/inc/HtmlText.h"

#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace DrawListLib {

namespace {

// Counts code points: bytes of the form 10xxxxxx continue a character and are skipped, so a
// two-byte Greek letter counts as 1.
size_t Utf8Length(const std::string &s)
{
   size_t n = 0;
   for (unsigned char c : s)
      n += (c & 0xC0) != 0x80;
   return n;
}

/// A piece of the title: text, or a sub- or superscript of pieces.
struct TPiece {
   // `text` is filled for kText only and `inner` for the two scripts only.
   enum EKind { kText, kSub, kSup } kind = kText;
   std::string text;
   std::vector<TPiece> inner;
};
using TPieces = std::vector<TPiece>;

// Command names without their "#" or "\\", matched exactly and with regard to case. The values are
// raw text: "LT" gives a plain "<", which Html() escapes later.
const std::map<std::string, const char *> &Symbols()
{
   static const std::map<std::string, const char *> symbols = {
      {"alpha", "\u03B1"},   {"beta", "\u03B2"},     {"gamma", "\u03B3"},     {"delta", "\u03B4"},
      {"epsilon", "\u03B5"}, {"varepsilon", "\u03B5"}, {"zeta", "\u03B6"},    {"eta", "\u03B7"},
      {"theta", "\u03B8"},   {"vartheta", "\u03D1"}, {"iota", "\u03B9"},      {"kappa", "\u03BA"},
      {"lambda", "\u03BB"},  {"mu", "\u03BC"},       {"nu", "\u03BD"},        {"xi", "\u03BE"},
      {"omicron", "\u03BF"}, {"pi", "\u03C0"},       {"varpi", "\u03D6"},     {"rho", "\u03C1"},
      {"sigma", "\u03C3"},   {"varsigma", "\u03C2"}, {"tau", "\u03C4"},       {"upsilon", "\u03C5"},
      {"phi", "\u03C6"},     {"varphi", "\u03D5"},   {"chi", "\u03C7"},       {"psi", "\u03C8"},
      {"omega", "\u03C9"},   {"Alpha", "\u0391"},    {"Beta", "\u0392"},      {"Gamma", "\u0393"},
      {"Delta", "\u0394"},   {"Epsilon", "\u0395"},  {"Zeta", "\u0396"},      {"Eta", "\u0397"},
      {"Theta", "\u0398"},   {"Iota", "\u0399"},     {"Kappa", "\u039A"},     {"Lambda", "\u039B"},
      {"Mu", "\u039C"},      {"Nu", "\u039D"},       {"Xi", "\u039E"},        {"Omicron", "\u039F"},
      {"Pi", "\u03A0"},      {"Rho", "\u03A1"},      {"Sigma", "\u03A3"},     {"Tau", "\u03A4"},
      {"Upsilon", "\u03A5"}, {"Phi", "\u03A6"},      {"Chi", "\u03A7"},       {"Psi", "\u03A8"},
      {"Omega", "\u03A9"},   {"pm", "\u00B1"},       {"mp", "\u2213"},        {"times", "\u00D7"},
      {"cdot", "\u00B7"},    {"div", "\u00F7"},      {"circ", "\u00B0"},      {"infty", "\u221E"},
      {"leq", "\u2264"},     {"geq", "\u2265"},      {"neq", "\u2260"},       {"approx", "\u2248"},
      {"sim", "\u223C"},     {"equiv", "\u2261"},    {"propto", "\u221D"},    {"partial", "\u2202"},
      {"nabla", "\u2207"},   {"int", "\u222B"},      {"sum", "\u2211"},       {"prod", "\u220F"},
      {"rightarrow", "\u2192"}, {"leftarrow", "\u2190"}, {"leftrightarrow", "\u2194"},
      {"Rightarrow", "\u21D2"}, {"to", "\u2192"},    {"hbar", "\u210F"},      {"ell", "\u2113"},
      {"deg", "\u00B0"},     {"perp", "\u22A5"},     {"parallel", "\u2225"},  {"angle", "\u2220"},
      {"AA", "\u00C5"},      {"aa", "\u00E5"},       {"LT", "<"},             {"GT", ">"},
      {"downarrow", "\u2193"}, {"uparrow", "\u2191"}, {"dots", "\u2026"},     {"ldots", "\u2026"},
      {"cbar", "\u0305"}};
   return symbols;
}

/// Accents: the group they take, then the combining character.
const std::map<std::string, const char *> &Accents()
{
   static const std::map<std::string, const char *> accents = {
      {"bar", "\u0304"}, {"hat", "\u0302"}, {"tilde", "\u0303"}, {"vec", "\u20D7"},
      {"dot", "\u0307"}, {"ddot", "\u0308"}, {"check", "\u030C"}, {"acute", "\u0301"}, {"grave", "\u0300"}};
   return accents;
}

// A recursive descent over fS with the single position fI, which all methods share and move
// forward. A parser is good for one call of All(), as the position is not set back.
class TParser {
public:
   explicit TParser(const char *s) : fS(s ? s : "") {}
   TPieces All() { return Sequence(false); }

private:
   // Reads up to the end of the string or, inside a group, up to and including its closing brace.
   // A group left open ends with the string, and a "}" outside a group is ordinary text.
   TPieces Sequence(bool inGroup)
   {
      TPieces out;
      while (fI < fS.size()) {
         const char c = fS[fI];
         if (c == '}' && inGroup) {
            ++fI;
            return out;
         }
         // A group that belongs to no command leaves no trace: its pieces join the surrounding
         // ones.
         if (c == '{') {
            ++fI;
            Append(out, Sequence(true));
         } else if ((c == '^' || c == '_') && fI + 1 < fS.size()) {
            // A "^" or "_" as the last character has nothing to raise or lower and is kept as text
            // by the branch below.
            ++fI;
            TPiece p;
            p.kind = c == '^' ? TPiece::kSup : TPiece::kSub;
            p.inner = Argument();
            out.push_back(p);
         } else if ((c == '#' || c == '\\') && fI + 1 < fS.size()) {
            Command(out);
         } else {
            // Goes on byte by byte; Text() joins the bytes again, so a character of several bytes
            // ends up whole in one piece.
            Text(out, std::string(1, c));
            ++fI;
         }
      }
      return out;
   }
   /// A group in braces, or else the next character or command.
   TPieces Argument()
   {
      // Blanks before an argument do not count: "x^ 2" reads like "x^2". If only blanks follow,
      // the argument is empty.
      SkipBlanks();
      if (fI >= fS.size())
         return {};
      if (fS[fI] == '{') {
         ++fI;
         return Sequence(true);
      }
      TPieces out;
      if ((fS[fI] == '#' || fS[fI] == '\\') && fI + 1 < fS.size())
         Command(out);
      else
         Text(out, Utf8Char());
      return out;
   }
   /// One UTF-8 character at the position.
   std::string Utf8Char()
   {
      // The first byte tells the length of the character. One cut off by the end of the string
      // gives fewer bytes but still moves fI by n, possibly past the end, which is why the
      // position is tested with "<" or ">=" and not for equality.
      size_t n = 1;
      const unsigned char c = fS[fI];
      if (c >= 0xF0)
         n = 4;
      else if (c >= 0xE0)
         n = 3;
      else if (c >= 0xC0)
         n = 2;
      std::string s = fS.substr(fI, n);
      fI += n;
      return s;
   }
   void SkipBlanks()
   {
      while (fI < fS.size() && fS[fI] == ' ')
         ++fI;
   }
   /// "[...]" skipped (a font, a colour, a root's degree).
   void SkipBracket()
   {
      if (fI < fS.size() && fS[fI] == '[') {
         const size_t end = fS.find(']', fI);
         // A bracket that is never closed takes the rest of the string.
         fI = end == std::string::npos ? fS.size() : end + 1;
      }
   }
   // Needs at least one character after the mark, which both callers check; the empty-name case
   // below reads it without a further test.
   void Command(TPieces &out)
   {
      const char mark = fS[fI++];
      size_t start = fI;
      // The name takes all the letters it can get: "#pi2" is "pi" followed by "2", while "#pix" is
      // looked up as "pix" and shown as written.
      while (fI < fS.size() && isalpha(static_cast<unsigned char>(fS[fI])))
         ++fI;
      const std::string name = fS.substr(start, fI - start);
      if (name.empty()) {
         // "##" is a "#"; "#{" a brace; "\(" and "\)" only delimit.
         const char next = fS[fI++];
         if (mark == '\\' && (next == '(' || next == ')' || next == '[' || next == ']'))
            return;
         Text(out, std::string(1, next));
         return;
      }
      const auto symbol = Symbols().find(name);
      if (symbol != Symbols().end()) {
         Text(out, symbol->second);
         return;
      }
      const auto accent = Accents().find(name);
      if (accent != Accents().end()) {
         // A combining character modifies the one before it, so the accent goes after its
         // argument: "#bar{p}" becomes "p" and then U+0304.
         TPieces arg = Argument();
         Append(out, arg);
         Text(out, accent->second);
         return;
      }
      if (name == "frac") {
         // The two arguments are read in this order, numerator first, since each call moves the
         // position. "#frac{a+b}{2}" becomes "(a+b)/2".
         TPieces num = Argument(), den = Argument();
         Append(out, Wrapped(num));
         Text(out, "/");
         Append(out, Wrapped(den));
      } else if (name == "sqrt") {
         SkipBracket();
         Text(out, "\u221A");
         Append(out, Wrapped(Argument()));
      } else if (name == "splitline") {
         // The two lines are put on one, with a blank between them.
         Append(out, Argument());
         Text(out, " ");
         Append(out, Argument());
      } else if (name == "font" || name == "color" || name == "scale" || name == "kern" || name == "lower") {
         // "#color[2]{x}" leaves "x": the bracket is dropped and the argument kept. "kern" and
         // "lower" lose only their bracket here, and what follows is read as ordinary input by the
         // caller.
         SkipBracket();
         if (name == "font" || name == "color" || name == "scale")
            Append(out, Argument());
      } else if (name == "it" || name == "bf" || name == "rm" || name == "mathrm" || name == "mathbf" ||
                 name == "mathit" || name == "text" || name == "textrm" || name == "bold" || name == "ocirc" ||
                 name == "uline" || name == "underline" || name == "overline" || name == "strike") {
         // Styles are dropped and their content kept, without parentheses.
         Append(out, Argument());
      } else if (name == "left" || name == "right") {
         // The delimiter that follows is shown as it is.
      } else if (name == "backslash") {
         Text(out, "\\");
      } else {
         // Unknown to us: shown as written, so that nothing is lost.
         Text(out, std::string(1, mark) + name);
      }
   }
   /// Several characters of a fraction's part or a root in parentheses.
   static TPieces Wrapped(const TPieces &p)
   {
      // Counts bytes for text and 2 for any script, so that a script alone already gets
      // parentheses. The second test below lets a single character of several bytes, such as a
      // Greek letter, go without them; an empty part gets none either.
      size_t length = 0;
      for (const TPiece &x : p)
         length += x.kind == TPiece::kText ? x.text.size() : 2;
      if (length <= 1 || (p.size() == 1 && p[0].kind == TPiece::kText && Utf8Length(p[0].text) <= 1))
         return p;
      TPieces w;
      Text(w, "(");
      Append(w, p);
      Text(w, ")");
      return w;
   }
   // Extends the last piece if it is text, so two text pieces never stand side by side. Wrapped()
   // relies on this when it takes a lone text piece for the whole part.
   static void Text(TPieces &out, const std::string &text)
   {
      if (!out.empty() && out.back().kind == TPiece::kText)
         out.back().text += text;
      else {
         TPiece p;
         p.text = text;
         out.push_back(p);
      }
   }
   // Text goes through Text(), so that the seam between the two lists is merged too.
   static void Append(TPieces &out, const TPieces &more)
   {
      for (const TPiece &p : more)
         if (p.kind == TPiece::kText)
            Text(out, p.text);
         else
            out.push_back(p);
   }

   std::string fS;
   size_t fI = 0;
};

// Escapes the text but not the tags set around the scripts, whose content is escaped by the
// recursive call.
std::string Html(const TPieces &pieces)
{
   std::string out;
   for (const TPiece &p : pieces) {
      if (p.kind == TPiece::kText)
         out += HtmlEscape(p.text.c_str()).Data();
      else
         out += std::string(p.kind == TPiece::kSub ? "<sub>" : "<sup>") + Html(p.inner) +
                (p.kind == TPiece::kSub ? "</sub>" : "</sup>");
   }
   return out;
}

/// The script form of each character of `text`, or false when one has none.
bool Scripted(const std::string &text, bool sup, std::string &out)
{
   // A table, because the superscript digits are not consecutive in Unicode: 1, 2 and 3 lie in the
   // Latin-1 range, the others from U+2070 on.
   static const char *const kSupDigits[] = {"\u2070", "\u00B9", "\u00B2", "\u00B3", "\u2074",
                                            "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
   static const std::map<char, const char *> kSup = {{'+', "\u207A"}, {'-', "\u207B"}, {'=', "\u207C"},
                                                     {'(', "\u207D"}, {')', "\u207E"}, {'n', "\u207F"},
                                                     {'i', "\u2071"}};
   static const std::map<char, const char *> kSub = {
      {'+', "\u208A"}, {'-', "\u208B"}, {'=', "\u208C"}, {'(', "\u208D"}, {')', "\u208E"}, {'a', "\u2090"},
      {'e', "\u2091"}, {'o', "\u2092"}, {'x', "\u2093"}, {'h', "\u2095"}, {'k', "\u2096"}, {'l', "\u2097"},
      {'m', "\u2098"}, {'n', "\u2099"}, {'p', "\u209A"}, {'s', "\u209B"}, {'t', "\u209C"}};
   out.clear();
   for (char c : text) {
      if (c >= '0' && c <= '9') {
         // The subscript digits are consecutive, and only the last of their three UTF-8 bytes
         // differs: for '7' it is 0x80 + 7 = 0x87, which makes U+2087.
         out += sup ? kSupDigits[c - '0'] : std::string("\u2080").replace(2, 1, 1, char(0x80 + c - '0'));
         continue;
      }
      const auto &table = sup ? kSup : kSub;
      const auto found = table.find(c);
      // One character without a form fails the whole text, so that a script is never half
      // converted. `out` may then hold a part of it, which the caller must not use. Bytes of
      // non-ASCII characters are not in the tables and end here too.
      if (found == table.end())
         return false;
      out += found->second;
   }
   return !out.empty();
}

std::string Text(const TPieces &pieces)
{
   std::string out;
   for (const TPiece &p : pieces) {
      if (p.kind == TPiece::kText) {
         out += p.text;
         continue;
      }
      const std::string inner = Text(p.inner);
      const bool sup = p.kind == TPiece::kSup;
      std::string scripted;
      // Three forms in order of preference: "x^{2}" gets the Unicode digit, "x^{*}" becomes "x^*",
      // and "x^{ab}" becomes "x^(ab)", where the parentheses show how far the script reaches.
      if (Scripted(inner, sup, scripted))
         out += scripted;
      else if (Utf8Length(inner) == 1)
         out += (sup ? "^" : "_") + inner;
      else
         out += (sup ? "^(" : "_(") + inner + ")";
   }
   return out;
}

} // namespace

// The result is finished markup and must not be escaped again. A null title gives an empty string.
TString LatexHtml(const char *latex)
{
   return Html(TParser(latex).All()).c_str();
}

// The result is plain text, where "<" and "&" stand as they are; it needs escaping before it goes
// into HTML.
TString LatexText(const char *latex)
{
   return Text(TParser(latex).All()).c_str();
}

} // namespace DrawListLib
