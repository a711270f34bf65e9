/*
 * Turns text into HTML character data and file names into URL parts, and turns percent escapes
 * back into bytes. The escapers read a C string byte by byte and take null as empty; the path
 * escaper cuts at slashes and passes each piece to the segment escaper.
 */
#include "../inc/HtmlText.h"

#include <cctype>

namespace DrawListLib {

TString HtmlEscape(const char *text)
{
   TString out;
   for (const char *p = text ? text : ""; *p; ++p) {
      unsigned char ch = static_cast<unsigned char>(*p);
      switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
         // Control bytes become their visible Unicode pictures: tab, 0x09, gives U+2409. Bytes
         // from 0x80 up pass unchanged, keeping UTF-8 sequences whole.
         if (ch < 0x20)
            out += TString::Format("&#x%X;", 0x2400 + ch);
         else if (ch == 0x7F)
            out += "&#x2421;";
         else
            out.Append(char(ch));
      }
   }
   return out;
}

TString UrlEscapeSegment(const char *segment)
{
   static const char kHex[] = "0123456789ABCDEF";
   TString out;
   for (const char *p = segment ? segment : ""; *p; ++p) {
      unsigned char ch = static_cast<unsigned char>(*p);
      if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
          ch == '.' || ch == '_' || ch == '~') {
         out.Append(char(ch));
      } else {
         out.Append('%');
         out.Append(kHex[ch >> 4]);
         out.Append(kHex[ch & 0xF]);
      }
   }
   return out;
}

TString UrlEscapePath(const char *path)
{
   TString out, segment;
   for (const char *p = path ? path : "";; ++p) {
      // The terminator closes a segment too, so the last piece is written before the loop ends.
      if (*p == '/' || *p == '\0') {
         out += UrlEscapeSegment(segment);
         segment = "";
         if (!*p)
            break;
         out += "/";
      } else {
         segment.Append(*p);
      }
   }
   return out;
}

std::string UrlUnescape(const std::string &s)
{
   std::string out;
   for (size_t i = 0; i < s.size(); ++i) {
      // Both digits are checked first, so std::stoi cannot throw; an incomplete escape is copied
      // as it stands.
      if (s[i] == '%' && i + 2 < s.size() && isxdigit((unsigned char)s[i + 1]) && isxdigit((unsigned char)s[i + 2])) {
         out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
         i += 2;
      } else {
         out += s[i];
      }
   }
   return out;
}

} // namespace DrawListLib
