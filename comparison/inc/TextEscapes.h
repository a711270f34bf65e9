// The one place where names and texts of a comparison are made safe for
// each output: the console, JSON (also inside a page's <script>), JUnit XML
// and Markdown. A name is any bytes a ROOT file holds: every writer first
// makes them valid UTF-8 the same way (ValidUtf8), then escapes for its format.
#ifndef DRAWLIST_TEXTESCAPES_H
#define DRAWLIST_TEXTESCAPES_H

#include <string>

namespace CompareRunsLib {

/// `s` with every byte that is not part of a well-formed UTF-8 sequence
/// (stray continuation bytes, overlong forms, surrogates, code points above
/// U+10FFFF, cut sequences) replaced by U+FFFD, one per byte.
std::string ValidUtf8(const std::string &s);

/// A console line's text: valid UTF-8 with control characters (C0, DEL, C1)
/// written as "\n", "\t", "\r" or "\xNN", and a backslash as "\\": no name
/// can end a line, start one (a CI log's "::error::"), or move the cursor.
std::string ConsoleSafe(const std::string &s);

/// A quoted JSON string of valid UTF-8; control characters and "<" as \uXXXX,
/// so that it can stand inside a <script> element.
std::string JsonQuoted(const std::string &s);

/// Text for XML 1.0 contents and attributes: valid UTF-8, markup characters
/// as references, line ends and tabs as character references, other control
/// characters (which XML 1.0 cannot hold) as U+FFFD.
std::string XmlText(const std::string &s);

/// A Markdown table cell: valid UTF-8, markup characters backslashed, line
/// ends and other control characters as blanks.
std::string MarkdownCell(const std::string &s);

/// A Markdown code span: valid UTF-8, backticks as "'", control characters as blanks.
std::string MarkdownCode(const std::string &s);

} // namespace CompareRunsLib

#endif
