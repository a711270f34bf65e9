// The JSROOT renderer beside the published pages: one copy per publishing
// folder, shared by every page in it and referenced relatively, so that the
// folder works from file:// and wherever it is copied, with no network.
#ifndef DRAWLIST_JSROOT_H
#define DRAWLIST_JSROOT_H

#include "TString.h"

namespace DrawListLib {

/// Folder of the installed JSROOT build (holding jsroot.min.js): the
/// environment variable QTROOTGUI_JSROOT when set, else the npm package of
/// the source tree, node_modules/jsroot/build at its top.
TString JsrootSourceFolder();

/// Makes sure `base` (a folder ending in "/") holds jsroot/jsroot.min.js and
/// JSROOT's LICENSE, copying each only when absent or different from the
/// installed one. The script's path relative to `base`, or empty (after a
/// Warning naming `page`) when JSROOT is not installed or cannot be copied;
/// the page then shows its static pictures only.
TString ProvideJsroot(const TString &base, const TString &page);

} // namespace DrawListLib

#endif
