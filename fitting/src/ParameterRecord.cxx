#include "../inc/ParameterRecord.h"

#include "TError.h"
#include "TMath.h"

#include "../../common/inc/FileWriter.h"
#include "../../common/inc/InterruptDeferral.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DrawListLib {

namespace {

/// `convert(v)` where v lies within Int_t; a NaN gives 0 and the rest
/// saturate, so that no value is undefined to convert.
template <typename Convert>
Int_t SaturatedInt(Double_t v, Convert convert)
{
   if (!(v == v))
      return 0;
   if (v >= Double_t(INT_MAX))
      return INT_MAX;
   if (v <= Double_t(INT_MIN))
      return INT_MIN;
   return convert(v);
}

/// Truncation toward zero.
Int_t TruncateToInt(Double_t v)
{
   return SaturatedInt(v, [](Double_t x) { return Int_t(x); });
}

/// TMath::Nint: halves go to the even neighbour.
Int_t NearestInt(Double_t v)
{
   return SaturatedInt(v, [](Double_t x) { return Int_t(TMath::Nint(x)); });
}

/// The length of the well-formed UTF-8 sequence at `s` (1 to 4 bytes), 0 when
/// the bytes there are none.
int Utf8Length(const unsigned char *s)
{
   auto tail = [s](int n) {
      for (int k = 1; k < n; k++)
         if ((s[k] & 0xC0) != 0x80)
            return 0;
      return n;
   };
   if (s[0] >= 0xC2 && s[0] <= 0xDF)
      return tail(2);
   if (s[0] >= 0xE0 && s[0] <= 0xEF) {
      // No overlong forms and no surrogates.
      if ((s[0] == 0xE0 && s[1] < 0xA0) || (s[0] == 0xED && s[1] >= 0xA0))
         return 0;
      return tail(3);
   }
   if (s[0] >= 0xF0 && s[0] <= 0xF4) {
      if ((s[0] == 0xF0 && s[1] < 0x90) || (s[0] == 0xF4 && s[1] >= 0x90))
         return 0;
      return tail(4);
   }
   return 0;
}

/// A parameter in `format`; a value no C literal writes is written as the
/// <cmath> macro that stands for it, in the same width.
TString NumberField(const char *format, Int_t width, Double_t v)
{
   if (std::isfinite(v))
      return TString::Format(format, v);
   const char *word = std::isnan(v) ? "NAN" : (v > 0 ? "INFINITY" : "-INFINITY");
   return TString::Format("%*s", width, word);
}

} // namespace

TString CStringLiteral(const char *text)
{
   TString literal = "\"";
   const unsigned char *s = reinterpret_cast<const unsigned char *>(text ? text : "");
   while (*s) {
      const unsigned char c = *s;
      if (c == '"' || c == '\\') {
         literal += '\\';
         literal += char(c);
      } else if (c == '\n') {
         literal += "\\n";
      } else if (c == '\t') {
         literal += "\\t";
      } else if (c == '?' && s[1] == '?') {
         // "??" would begin a trigraph for compilers that still read them.
         literal += "?\\";
      } else if (c < 0x20 || c == 0x7F) {
         // Three octal digits always: a digit after the escape stays a digit.
         literal += TString::Format("\\%03o", c);
      } else if (c >= 0x80) {
         const int n = Utf8Length(s);
         if (n == 0) {
            literal += TString::Format("\\%03o", c);
         } else {
            literal.Append(reinterpret_cast<const char *>(s), n);
            s += n;
            continue;
         }
      } else {
         literal += char(c);
      }
      ++s;
   }
   literal += '"';
   return literal;
}

TString FormatDrawListRecord(const char *sliceName, Int_t ix, Int_t iy, Int_t n, Int_t R, const Double_t *params,
                             Int_t NparMax, Double_t prob)
{
   TString line = "{" + CStringLiteral(sliceName) + ",\"Tcheb\"";
   line += TString::Format(",%1i,%1i,%2i,%1i", ix, iy, n, R);
   line += TString::Format(",%5i", TruncateToInt(params[0]));
   for (Int_t k = 1; k <= NparMax; k++)
      line += "," + NumberField("%12.5e", 12, params[k]);
   line += ",";
   line += NumberField("%12.5e", 12, prob < 1e-7 ? 0. : prob);
   line += "},\n";
   return line;
}

TString FormatDrawLaserRecord(const char *sliceName, const char *funcName, const Double_t *params, Int_t NparMax,
                              Double_t prob)
{
   TString line = "{" + CStringLiteral(sliceName) + "," + CStringLiteral(funcName);
   line += ",";
   line += TString::Format("%10i", NearestInt(params[0]));
   for (Int_t k = 1; k <= NparMax; k++) {
      line += ",";
      line += NumberField("%10.5f", 10, params[k]);
   }
   line += ",";
   line += NumberField("%10.5f", 10, prob);
   line += "},\n";
   return line;
}

TRecordFile::TRecordFile(const char *procedure, const char *sliceName, const char *fileName)
   : fProcedure(procedure), fSliceName(sliceName), fFileName(fileName)
{
   // O_APPEND creates a missing file and never truncates one that exists,
   // even when another session creates it between a test and the open; read
   // too, for the last byte tells whether the file ends in a whole line.
   // O_NOFOLLOW: a link there, dangling or not, is refused rather than
   // written through; O_NONBLOCK: a FIFO there cannot hold the session.
   const int flags = O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
   fFd = ::open(fileName, O_RDWR | flags, 0666);
   if (fFd < 0 && errno == EACCES) // a file we may append to but not read
      fFd = ::open(fileName, O_WRONLY | flags, 0666);
   if (fFd < 0) {
      if (errno == ELOOP)
         Error(procedure, "cannot append to %s: it is a symbolic link, which is not followed: the record of %s is lost",
               fileName, sliceName);
      else
         Error(procedure, "cannot open %s for appending: the record of %s is lost", fileName, sliceName);
      return;
   }
   struct stat st;
   const char *refusal = nullptr;
   if (::fstat(fFd, &st) != 0)
      refusal = "it cannot be examined";
   else if (!S_ISREG(st.st_mode))
      refusal = "it is not a plain file";
   else if (st.st_nlink > 1)
      refusal = "it is a hard link, another name of the same file";
   if (!refusal) {
      // Back to blocking writes: a full pipe is no matter for a plain file,
      // but a lock must be waited for.
      const int fl = ::fcntl(fFd, F_GETFL);
      if (fl < 0 || ::fcntl(fFd, F_SETFL, fl & ~O_NONBLOCK) != 0)
         refusal = "its descriptor cannot be set up";
   }
   if (refusal) {
      Error(procedure, "cannot append to %s: %s: the record of %s is lost", fileName, refusal, sliceName);
      ::close(fFd);
      fFd = -1;
   }
}

TRecordFile::~TRecordFile()
{
   if (fFd >= 0)
      ::close(fFd);
}

void TRecordFile::Append(const TString &record)
{
   if (fFd < 0)
      return;
   // A Ctrl-C waits until the lock is released.
   TInterruptDeferral deferral;
   // Under the lock no other session appends, so the size read here is where
   // this record starts, and cutting back to it takes away nothing but ours.
   // A file system without flock still gets each record in one O_APPEND write.
   int rc;
   do
      rc = ::flock(fFd, LOCK_EX);
   while (rc != 0 && errno == EINTR);
   const bool locked = rc == 0;
   struct stat st;
   const bool sized = locked && ::fstat(fFd, &st) == 0;
   std::string line(record.Data(), record.Length());
   char last = '\n';
   if (sized && st.st_size > 0 && ::pread(fFd, &last, 1, st.st_size - 1) == 1 && last != '\n')
      line.insert(0, 1, '\n');
   const int err = WriteAll(fFd, line.data(), line.size());
   if (err) {
      const bool undone = sized && ::ftruncate(fFd, st.st_size) == 0;
      Error(fProcedure, "writing to %s failed (%s): the record of %s is %s", fFileName.Data(), std::strerror(err),
            fSliceName.Data(), undone ? "left out" : "incomplete");
   }
   if (locked)
      ::flock(fFd, LOCK_UN);
}

} // namespace DrawListLib
