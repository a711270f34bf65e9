// The labels DrawFList gives its contributing files: legend entries,
// statistics boxes, and through the legend the captions and compare.html.
#ifndef DRAWLIST_FILELABELS_H
#define DRAWLIST_FILELABELS_H

#include "TString.h"

#include <vector>

namespace DrawListLib {

/// One label per name, in the same order, fixed for the whole call so that a
/// file reads the same in every pad. A file is labelled by its folder
/// (FileFolder) unless another file of the call has the same folder label.
/// Files sharing one are labelled instead by the shortest trailing part of
/// their name, in whole components, that no other file of the group ends with
/// (for "data/run1.root" and "data/run2.root": "run1.root" and "run2.root");
/// where even the whole names are the same, the whole name followed by
/// " #" and the file index. A replaced label that meets another label again
/// takes the next longer part; labels that needed no replacing stay.
std::vector<TString> FileLabels(const std::vector<TString> &names);

} // namespace DrawListLib

#endif
