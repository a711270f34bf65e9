// The style sheets and scripts of the published pages, kept as files of
// their own in publishing/assets/ and written into each page, so that a page
// needs nothing beside it but its pictures, data and the JSROOT copy.
#ifndef DRAWLIST_PAGEASSETS_H
#define DRAWLIST_PAGEASSETS_H

#include "TString.h"

#include <string>

namespace DrawListLib {

/// The folder of the assets: publishing/assets/ of the source tree.
TString PageAssetFolder();

/// The text of the asset file `name` (e.g. "canvas-page.css"), read once per
/// session. Empty, after ROOT's Error naming the file (once), when it cannot
/// be read: the pages are then written without it.
const std::string &PageAsset(const char *name);

} // namespace DrawListLib

#endif
