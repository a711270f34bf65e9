// The location the page engine's ROOT messages name: its entry PublishPage,
// through which every publication goes (the GUI library's publisher's too),
// so that a message says which part of this library speaks.
#ifndef DRAWLIST_PAGEENGINENAME_H
#define DRAWLIST_PAGEENGINENAME_H

namespace DrawListLib {

constexpr const char *kPageEngine = "PublishPage";

} // namespace DrawListLib

#endif
