// JSON texts for the expected.json files the browser fixtures write.
#ifndef DRAWLIST_JSON_TEXT_H
#define DRAWLIST_JSON_TEXT_H

#include <sstream>
#include <string>

namespace dltest {

/// `s` as a JSON string: quoted, with its quotes and backslashes escaped.
inline std::string Quoted(const char *s)
{
   std::string out = "\"";
   for (const char *p = s; *p; ++p) {
      if (*p == '"' || *p == '\\')
         out += '\\';
      out += *p;
   }
   return out + "\"";
}

/// `v` with 17 significant digits, so the page's numbers are compared to ROOT's own.
inline std::string Num(double v)
{
   std::ostringstream s;
   s.precision(17);
   s << v;
   return s.str();
}

} // namespace dltest

#endif
