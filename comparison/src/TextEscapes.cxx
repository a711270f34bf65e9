/*
 * Turns strings of unknown bytes into text for a terminal, JSON, XML or Markdown. Each of the
 * escapers first runs its input through ValidUtf8, so the loops behind it see only well-formed
 * sequences. Those that go byte by byte test for ASCII values alone, which never occur inside a
 * longer sequence, so multibyte characters come through whole.
 */
#include "../inc/TextEscapes.h"

#include <cstdio>

namespace CompareRunsLib {

namespace {

const char kReplacement[] = "\xEF\xBF\xBD"; // U+FFFD

/// The length of the well-formed UTF-8 sequence at s[i], 0 when none starts there.
size_t SequenceLength(const std::string &s, size_t i)
{
   const unsigned char c = s[i];
   if (c < 0x80)
      return 1;
   size_t n;
   unsigned char lo = 0x80, hi = 0xBF; // the second byte's range (RFC 3629)
   // C0 and C1 are left out because they could only start an overlong form of an ASCII character.
   if (c >= 0xC2 && c <= 0xDF)
      n = 2;
   else if (c >= 0xE0 && c <= 0xEF) {
      n = 3;
      // After E0 a second byte below A0 would spell a code point that fits in two bytes.
      if (c == 0xE0)
         lo = 0xA0;
      if (c == 0xED)
         hi = 0x9F; // no surrogates
   } else if (c >= 0xF0 && c <= 0xF4) {
      n = 4;
      if (c == 0xF0)
         lo = 0x90;
      if (c == 0xF4)
         hi = 0x8F;
   } else
      return 0;
   // Must come before the loop, which reads up to s[i + n - 1]; a sequence cut off by the end of
   // the string counts as malformed.
   if (i + n > s.size())
      return 0;
   for (size_t k = 1; k < n; ++k) {
      const unsigned char b = s[i + k];
      if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF))
         return 0;
   }
   return n;
}

std::string Hex(const char *format, unsigned v)
{
   char buf[16];
   snprintf(buf, sizeof buf, format, v);
   return buf;
}

/// The C1 controls U+0080..U+009F, encoded as C2 80..C2 9F.
bool IsC1(const std::string &u, size_t i, size_t n)
{
   return n == 2 && (unsigned char)u[i] == 0xC2 && (unsigned char)u[i + 1] <= 0x9F;
}

} // namespace

std::string ValidUtf8(const std::string &s)
{
   std::string out;
   out.reserve(s.size());
   for (size_t i = 0; i < s.size();) {
      const size_t n = SequenceLength(s, i);
      if (n == 0) {
         out += kReplacement;
         // Only one byte is skipped, so a good character right after a broken lead byte survives:
         // E2 41 becomes U+FFFD and "A".
         ++i;
      } else {
         out.append(s, i, n);
         i += n;
      }
   }
   return out;
}

std::string ConsoleSafe(const std::string &s)
{
   const std::string u = ValidUtf8(s);
   std::string out;
   for (size_t i = 0; i < u.size();) {
      // Never 0 here, since u is already valid; a 0 would keep the loop from advancing.
      const size_t n = SequenceLength(u, i);
      const unsigned char c = u[i];
      // Has to precede the n > 1 branch, which would copy the control unchanged; C2 9B is written
      // as \x9b.
      if (IsC1(u, i, n)) {
         out += Hex("\\x%02x", (unsigned char)u[i + 1]);
      } else if (n > 1) {
         out.append(u, i, n);
      } else if (c == '\\') {
         // Doubled so that a backslash in the input can't be mistaken for the start of an escape
         // written here.
         out += "\\\\";
      } else if (c == '\n') {
         out += "\\n";
      } else if (c == '\r') {
         out += "\\r";
      } else if (c == '\t') {
         out += "\\t";
      } else if (c < 0x20 || c == 0x7F) {
         out += Hex("\\x%02x", c);
      } else {
         out += char(c);
      }
      i += n;
   }
   return out;
}

std::string JsonQuoted(const std::string &s)
{
   const std::string u = ValidUtf8(s);
   std::string out = "\"";
   for (unsigned char c : u) {
      switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
         if (c < 0x20 || c == '<' || c == 0x7F)
            out += Hex("\\u%04x", c);
         else
            out += char(c);
      }
   }
   return out + "\"";
}

std::string XmlText(const std::string &s)
{
   const std::string u = ValidUtf8(s);
   std::string out;
   for (unsigned char c : u) {
      switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      // As character references, line breaks and tabs survive the whitespace normalisation of
      // attribute values.
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      case '\t': out += "&#9;"; break;
      // XML 1.0 forbids the remaining controls even as references, so they are replaced.
      default: out += c < 0x20 ? std::string(kReplacement) : std::string(1, char(c));
      }
   }
   return out;
}

std::string MarkdownCell(const std::string &s)
{
   const std::string u = ValidUtf8(s);
   std::string out;
   for (unsigned char c : u) {
      if (c == '|' || c == '\\' || c == '`' || c == '*' || c == '_' || c == '[' || c == ']' || c == '<' || c == '>')
         out += '\\';
      // A line break would end the table row, so controls become spaces.
      out += (c < 0x20 || c == 0x7F) ? ' ' : char(c);
   }
   return out;
}

std::string MarkdownCode(const std::string &s)
{
   const std::string u = ValidUtf8(s);
   std::string out = "`";
   // A backslash doesn't escape inside a code span, so a backtick is swapped for an apostrophe.
   for (unsigned char c : u)
      out += c == '`' ? '\'' : (c < 0x20 || c == 0x7F) ? ' ' : char(c);
   return out + "`";
}

} // namespace CompareRunsLib
