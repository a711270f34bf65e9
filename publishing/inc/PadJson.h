// A pad as ROOT JSON, for JSROOT to draw the same objects in the page.
#ifndef DRAWLIST_PADJSON_H
#define DRAWLIST_PADJSON_H

#include "TString.h"

#include <cstddef>
#include <string>

class TVirtualPad;

namespace DrawListLib {

/// Pad data above this size take a browser more than a few seconds to draw.
constexpr size_t kLivePadBytes = 2000000;

/// The pad with everything it holds, in TBufferJSON's compact form (no blanks,
/// runs of equal values and zeros folded), ready for JSROOT.parse. Longer
/// than `maxBytes`, or with more than kLiveCells bins in its large
/// histograms (no bound for 0), it is written with coarser copies of them
/// instead, and `coarser` (if given) says what was merged; the pad itself is
/// left as it was. Empty, after ROOT's Error, when
/// the pad cannot be written.
std::string PadJson(TVirtualPad *pad, size_t maxBytes = kLivePadBytes, TString *coarser = nullptr);

/// `json` as a classic script that files it under the pad's number in the
/// global `QtRootGuiPads`: a plain <script src> loads it from file://, where a
/// fetch of a .json file is refused.
std::string PadDataScript(int padNumber, const std::string &json);

/// The same for a pad's ratio view, filed in the global `QtRootGuiRatios`.
std::string RatioDataScript(int padNumber, const std::string &json);

} // namespace DrawListLib

#endif
