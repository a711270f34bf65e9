// A pad as ROOT JSON, for JSROOT to draw the same objects in the page.
#ifndef DRAWLIST_PADJSON_H
#define DRAWLIST_PADJSON_H

#include <string>

class TVirtualPad;

namespace DrawListLib {

/// The pad with everything it holds, in TBufferJSON's compact form (no blanks,
/// runs of equal values and zeros folded), ready for JSROOT.parse. Empty, after
/// ROOT's Error, when the pad cannot be written.
std::string PadJson(TVirtualPad *pad);

/// `json` as a classic script that files it under the pad's number in the
/// global `QtRootGuiPads`: a plain <script src> loads it from file://, where a
/// fetch of a .json file is refused.
std::string PadDataScript(int padNumber, const std::string &json);

/// The same for a pad's ratio view, filed in the global `QtRootGuiRatios`.
std::string RatioDataScript(int padNumber, const std::string &json);

} // namespace DrawListLib

#endif
