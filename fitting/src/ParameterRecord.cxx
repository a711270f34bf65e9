#include "../inc/ParameterRecord.h"

#include "TError.h"
#include "TMath.h"

#include <cerrno>
#include <climits>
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

} // namespace

TString FormatDrawListRecord(const char *sliceName, Int_t ix, Int_t iy, Int_t n, Int_t R, const Double_t *params,
                             Int_t NparMax, Double_t prob)
{
   TString line = TString::Format("{\"%s\",\"Tcheb\"", sliceName);
   line += TString::Format(",%1i,%1i,%2i,%1i", ix, iy, n, R);
   line += TString::Format(",%5i", TruncateToInt(params[0]));
   for (Int_t k = 1; k <= NparMax; k++)
      line += TString::Format(",%12.5e", params[k]);
   line += ",";
   line += TString::Format("%12.5e", prob < 1e-7 ? 0. : prob);
   line += "},\n";
   return line;
}

TString FormatDrawLaserRecord(const char *sliceName, const char *funcName, const Double_t *params, Int_t NparMax,
                              Double_t prob)
{
   TString line = TString::Format("{\"%s\",\"%s\"", sliceName, funcName);
   line += ",";
   line += TString::Format("%10i", NearestInt(params[0]));
   for (Int_t k = 1; k <= NparMax; k++) {
      line += ",";
      line += TString::Format("%10.5f", params[k]);
   }
   line += ",";
   line += TString::Format("%10.5f", prob);
   line += "},\n";
   return line;
}

TRecordFile::TRecordFile(const char *procedure, const char *sliceName, const char *fileName)
   : fProcedure(procedure), fSliceName(sliceName), fFileName(fileName)
{
   // O_APPEND creates a missing file and never truncates one that exists,
   // even when another session creates it between a test and the open; read
   // too, for the last byte tells whether the file ends in a whole line.
   fFd = ::open(fileName, O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
   if (fFd < 0 && errno == EACCES) // a file we may append to but not read
      fFd = ::open(fileName, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
   if (fFd < 0)
      Error(procedure, "cannot open %s for appending: the record of %s is lost", fileName, sliceName);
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
   int err = 0;
   for (size_t done = 0; done < line.size() && !err;) {
      const ssize_t n = ::write(fFd, line.data() + done, line.size() - done);
      if (n > 0)
         done += size_t(n);
      else if (n < 0 && errno == EINTR)
         continue;
      else
         err = n < 0 ? errno : ENOSPC;
   }
   if (err) {
      const bool undone = sized && ::ftruncate(fFd, st.st_size) == 0;
      Error(fProcedure, "writing to %s failed (%s): the record of %s is %s", fFileName.Data(), std::strerror(err),
            fSliceName.Data(), undone ? "left out" : "incomplete");
   }
   if (locked)
      ::flock(fFd, LOCK_UN);
}

} // namespace DrawListLib
