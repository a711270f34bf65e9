#include "../inc/FileStem.h"

#include "TMD5.h"

namespace DrawListLib {

static bool KeepsItsByte(unsigned char ch)
{
   return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
}

TString FileStem(const char *canvasName)
{
   const char *name = canvasName ? canvasName : "";
   if (!*name)
      return "+";
   static const char kHex[] = "0123456789ABCDEF";
   TString stem;
   // Where each encoded byte starts, so that a cut never splits a "+XX".
   Ssiz_t lastWholeByteEnd = 0;
   const Ssiz_t keep = kMaxStemLength - 2 - 32;
   for (const char *p = name; *p; ++p) {
      unsigned char ch = static_cast<unsigned char>(*p);
      if (KeepsItsByte(ch)) {
         stem.Append(char(ch));
      } else {
         stem.Append('+');
         stem.Append(kHex[ch >> 4]);
         stem.Append(kHex[ch & 0xF]);
      }
      if (stem.Length() <= keep)
         lastWholeByteEnd = stem.Length();
   }
   // The folder's own pages: their stems get the first byte written as "+XX",
   // which no other name gives (a plain letter is never escaped), so such a
   // canvas has a page of its own instead of being overwritten by the index.
   static const char *const kFolderPages[] = {"index", "compare"};
   for (const char *own : kFolderPages)
      if (stem == own)
         return TString::Format("+%c%c", kHex[(unsigned char)own[0] >> 4], kHex[own[0] & 0xF]) + (own + 1);
   if (stem.Length() <= kMaxStemLength)
      return stem;
   TMD5 md5;
   md5.Update(reinterpret_cast<const UChar_t *>(name), UInt_t(strlen(name)));
   md5.Final();
   TString shortened = stem(0, lastWholeByteEnd);
   shortened += "+h";
   shortened += md5.AsString();
   return shortened;
}

} // namespace DrawListLib
