#include "../inc/FileFolder.h"

#include <cctype>

namespace DrawListLib {

namespace {

/// Where the host of a URL ends ("root://host" has length 11), or kNPOS for
/// a name that is not a URL: its scheme is letters, digits, "+", "-" and "."
/// before "://".
Ssiz_t UrlHostEnd(const TString &path)
{
   const Ssiz_t sep = path.Index("://");
   if (sep == kNPOS || sep == 0)
      return kNPOS;
   for (Ssiz_t i = 0; i < sep; i++) {
      const char ch = path[i];
      if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '+' && ch != '-' && ch != '.')
         return kNPOS;
   }
   const Ssiz_t slash = path.Index("/", sep + 3);
   return slash == kNPOS ? path.Length() : slash;
}

} // namespace

TString FileFolder(const TString &path)
{
   // The part no cut may reach into: a URL's "scheme://host", the "/" of an absolute name.
   const Ssiz_t hostEnd = UrlHostEnd(path);
   const Ssiz_t root = hostEnd != kNPOS ? hostEnd : (path.BeginsWith("/") ? 1 : 0);
   Ssiz_t end = path.Length();
   while (end > root && path[end - 1] == '/')
      end--;
   Ssiz_t cut = end;
   while (cut > root && path[cut - 1] != '/')
      cut--;
   while (cut > root && path[cut - 1] == '/')
      cut--;
   if (cut > 0)
      return path(0, cut);
   return root > 0 ? TString(path(0, root)) : TString(".");
}

} // namespace DrawListLib
