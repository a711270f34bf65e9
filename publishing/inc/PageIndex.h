// The index of a publishing folder: index.html, a link and a thumbnail for
// every canvas page published there, newest first.
#ifndef DRAWLIST_PAGEINDEX_H
#define DRAWLIST_PAGEINDEX_H

#include "TString.h"

#include <string>
#include <vector>

namespace DrawListLib {

/// A published canvas page found in the folder.
struct TIndexEntry {
   TString page;        ///< file name of the page, relative to the folder
   TString canvasName;  ///< as the page names it (plain text)
   TString picture;     ///< relative path of its canvas picture
   long long mtimeNs = 0; ///< when the page was last written
   TString badge;       ///< the page's badge (plain text), empty for none
   int weight = 0;      ///< the page's weight: heavier pages can be shown first
   TString summary;     ///< the folder's summary page the page links to, empty for none
};

/// Canvas pages of `folder`: the HTML files that carry a published canvas,
/// newest first (ties by file name).
std::vector<TIndexEntry> FindPublishedPages(const TString &folder);

/// The index page listing `entries` in their order, with their badges; when
/// a page has weight, a switch (plain CSS) shows the heavier pages first, and
/// each summary page the entries name is linked.
std::string MakeIndexPage(const std::vector<TIndexEntry> &entries);

/// Rewrites "<folder>/index.html" whole; never leaves it half written.
/// On failure ROOT's Error names the file and false is returned.
bool UpdatePageIndex(const TString &folder);

} // namespace DrawListLib

#endif
