// Parameter records: one line of Tcheb.out per fitted slice function, shaped
// like one row of a brace-enclosed initializer list, in the form of DrawList
// or of DrawLaser; and the record file they are appended to.
#ifndef DRAWLIST_PARAMETERRECORD_H
#define DRAWLIST_PARAMETERRECORD_H

#include "Rtypes.h"
#include "TString.h"


namespace DrawListLib {

/// Size of the parameter buffer shared by the fits and records of one call.
constexpr Int_t kParamsSize = 20;
/// Records carry NparMax + 1 parameter fields, so NparMax fits the buffer up to this.
constexpr Int_t kNparMaxLimit = kParamsSize - 1;

/// The fixed name of the record file, in the working directory.
constexpr const char *kRecordFileName = "Tcheb.out";

/// `text` as a C string literal, quotes included, that a C compiler reads back
/// as the same bytes: `"` and `\` escaped, newline and tab as \n and \t, other
/// control bytes and bytes outside well-formed UTF-8 in three octal digits, the
/// second "?" of "??" escaped (no trigraph). A name of letters, digits, blanks
/// and other printable characters comes out as it is, between quotes.
TString CStringLiteral(const char *text);

/// DrawList's record: name, "Tcheb", ix, iy, n, R, parameter 0 truncated to an
/// integer, parameters 1..NparMax and the probability in "%12.5e" (a
/// probability below 1e-7 written as 0); ends with "},\n". The name is a C
/// string literal (CStringLiteral), so the record is one line whatever the
/// name holds; a value that is not finite is written as NAN, INFINITY or
/// -INFINITY, the <cmath> macros, in the field's width.
TString FormatDrawListRecord(const char *sliceName, Int_t ix, Int_t iy, Int_t n, Int_t R, const Double_t *params,
                             Int_t NparMax, Double_t prob);

/// DrawLaser's record: name, the function's name, parameter 0 rounded by
/// TMath::Nint in "%10i", parameters 1..NparMax and the probability as given
/// in "%10.5f"; ends with "},\n". Names and values are written as in
/// DrawList's record.
TString FormatDrawLaserRecord(const char *sliceName, const char *funcName, const Double_t *params, Int_t NparMax,
                              Double_t prob);

/// Tcheb.out opened for appending: created when absent, never truncated.
/// Only a plain file with no other name is written to: a symbolic link (even
/// a dangling one), a hard link, a FIFO, a device or a folder there is refused
/// with ROOT's Error naming it, and its records are lost.
/// Each record is appended whole or not at all, under an exclusive lock of
/// the file, so that sessions appending to one file at once interleave whole
/// lines only.
class TRecordFile {
public:
   /// Opens the file; on failure ROOT's Error, naming the file, says whose
   /// records are lost, and Append does nothing.
   TRecordFile(const char *procedure, const char *sliceName, const char *fileName = kRecordFileName);
   ~TRecordFile();
   TRecordFile(const TRecordFile &) = delete;
   TRecordFile &operator=(const TRecordFile &) = delete;
   Bool_t IsOpen() const { return fFd >= 0; }
   /// Appends one whole record line. A write that fails partway (a full
   /// disk) is undone back to the size before it, with ROOT's Error; a file
   /// left ending in a cut line gets a newline first, so the record stands on
   /// a line of its own.
   void Append(const TString &record);

private:
   int fFd = -1;
   TString fProcedure;
   TString fSliceName;
   TString fFileName;
};

} // namespace DrawListLib

#endif
