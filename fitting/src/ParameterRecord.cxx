#include "../inc/ParameterRecord.h"

#include "TError.h"
#include "TMath.h"

#include <climits>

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
   : fProcedure(procedure), fFileName(fileName)
{
   // Append mode creates a missing file and never truncates one that exists,
   // even when another session creates it between a test and the open.
   fOut.open(fileName, std::ios::out | std::ios::app);
   if (!fOut.is_open())
      Error(procedure, "cannot open %s for appending: the record of %s is lost", fileName, sliceName);
}

void TRecordFile::Append(const TString &record)
{
   if (!fOut.is_open())
      return;
   // The stream is empty before this call and flushed after it, so the line
   // leaves in one write to a file opened with O_APPEND.
   fOut.write(record.Data(), record.Length());
   fOut.flush();
   if (!fOut)
      Error(fProcedure, "writing to %s failed: a record may be incomplete", fFileName.Data());
}

} // namespace DrawListLib
