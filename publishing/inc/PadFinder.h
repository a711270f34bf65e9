// The find-a-pad box of a canvas page. Without scripts it is a list of every
// pad by name (a link to each, folded away); with scripts a text box above it
// narrows the list as one types, marks the found pads on the canvas picture
// and opens the one chosen, by mouse or by keys alone.
#ifndef DRAWLIST_PADFINDER_H
#define DRAWLIST_PADFINDER_H

#include "CanvasPage.h"

#include "TString.h"

#include <vector>

namespace DrawListLib {

/// The box and the list of `pads`, escaped; empty when there is no pad.
TString PadFinderHtml(const std::vector<TPadView> &pads);

/// Its style rules and its classic script (the name matcher included), for
/// the page to embed.
const char *PadFinderStyle();
const char *PadFinderScript();

/// The one rule by which a typed text finds names, as a classic script that
/// defines drawListNameMatcher(text): {regexp, test(name)}. A name is found
/// when it holds the text or matches it as a regular expression, ignoring case.
const char *NameMatcherScript();

} // namespace DrawListLib

#endif
