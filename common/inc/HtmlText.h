// Escaping of texts written into a published page.
#ifndef DRAWLIST_HTMLTEXT_H
#define DRAWLIST_HTMLTEXT_H

#include "TString.h"

#include <string>

namespace DrawListLib {

/// Text safe in HTML content and in quoted attribute values: & < > " ' become
/// character references; control characters, which HTML does not allow in
/// text, become their visible Unicode pictures (U+2400...).
TString HtmlEscape(const char *text);

/// One path segment of a relative URL: every byte but A-Z a-z 0-9 - . _ ~
/// becomes %XX, so a file name is found whatever it holds.
TString UrlEscapeSegment(const char *segment);

/// A relative path of segments joined by "/", each segment URL-escaped.
TString UrlEscapePath(const char *path);

/// A URL-escaped relative path back to the bytes of the file name it names:
/// each %XX becomes its byte; a "%" without two hexadecimal digits stays.
std::string UrlUnescape(const std::string &s);

} // namespace DrawListLib

#endif
