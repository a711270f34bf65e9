// The record of one published comparison page as text, and back: one line
// per page, pad and file, fields separated by tabs, numbers with every digit,
// and an end line that tells a whole record from a cut one.
#ifndef DRAWLIST_COMPARISONRECORD_H
#define DRAWLIST_COMPARISONRECORD_H

#include "PadTests.h"

#include "TString.h"

#include <string>
#include <vector>

namespace DrawListLib {

/// The comparison pads of one published page.
struct TPageComparisons {
   TString page;   ///< the page's file name in the folder
   TString canvas; ///< the canvas's name
   std::vector<TPadComparison> pads;

   Int_t FlaggedPads() const;
};

/// A record as text, and back; false when `text` is not a whole record.
std::string FormatComparisonRecord(const TPageComparisons &page);
bool ParseComparisonRecord(const std::string &text, TPageComparisons &page);

/// How a record and the summary name a file's state ("reference", "tested",
/// "other binning", "empty", "not testable").
const char *StateWord(TFileComparison::EState s);

} // namespace DrawListLib

#endif
