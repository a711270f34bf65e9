// Publishing a canvas as a page with a zoomable pad view.
//
// Into `folder` go, for a canvas whose name gives the file stem S (see
// FileStem.h):
//   S.html                      the page: the canvas picture, each pad a link to its zoom view
//   S.files/genXXXXXX/canvas.png  the whole canvas, width x height
//   S.files/genXXXXXX/pad<N>.png  pad N alone, enlarged to width x height (pads with content)
//   S.files/genXXXXXX/pad<N>.js   pad N's ROOT JSON, for JSROOT
// Each publication writes a new generation folder and then renames the page,
// which names it, into place, so the page and its files change together.
// Publishing a canvas of the same name again replaces these; the generation
// the page replaced is kept, older ones are removed; nothing else is touched.
#ifndef DRAWLIST_PAGEPUBLISHER_H
#define DRAWLIST_PAGEPUBLISHER_H

#include "ParallelPictures.h"

#include <vector>

class TVirtualPad;

namespace DrawListLib {

class TPublishExtras;

/// One page of PublishPages: a canvas and what its caller adds to it.
struct TPageRequest {
   TVirtualPad *canvas;
   TPublishExtras *extras; ///< may be null
};

/// Publishes `canvas` into `folder` with pictures of `width` x `height`, the
/// folder's index rebuilt after; `showPad` is told which pads the zoom view
/// shows. Failures are said with ROOT's Error; no page is half written.
void PublishPage(TVirtualPad *canvas, unsigned int width, unsigned int height, const char *folder,
                 const TShowPad &showPad = {});

/// Publishes every canvas of `pages` as PublishPage does, each with its own
/// extras, their pictures painted by one set of workers (so that many small
/// pages keep every worker busy), the index rebuilt once after all;
/// `progress` is told of the pictures done as they are painted. A page that
/// fails is left as it was, the others are published.
void PublishPages(const std::vector<TPageRequest> &pages, unsigned int width, unsigned int height,
                  const char *folder, const TShowPad &showPad = {}, const TPublishProgress &progress = {});

/// The lock inside a page's picture folder (S.files/) that publications of
/// the page take in turn.
const char *PageLockFileName();

} // namespace DrawListLib

#endif
