#include "../inc/PadFinder.h"

#include "../../common/inc/HtmlText.h"
#include "../inc/PageAssets.h"

#include <string>

namespace DrawListLib {

namespace {

/// An asset as the pages embed it, on a line of its own.
std::string OnItsOwnLine(const char *name)
{
   return "\n" + PageAsset(name);
}

} // namespace

TString PadFinderHtml(const std::vector<TPadView> &pads)
{
   if (pads.empty())
      return "";
   TString html = "<div class=\"finder\">\n";
   // Hidden until the script that makes it work has run.
   html += "<form role=\"search\" hidden><label for=\"find\">Find a pad</label>"
           "<input id=\"find\" type=\"search\" autocomplete=\"off\" spellcheck=\"false\" "
           "placeholder=\"histogram name: text or regular expression\" aria-controls=\"pad-list\" "
           "aria-describedby=\"find-status\">"
           "<span id=\"find-status\" role=\"status\"></span></form>\n";
   html += TString::Format("<details><summary>All %zu %s by name</summary>\n<ol id=\"pad-list\">\n", pads.size(),
                           pads.size() == 1 ? "pad" : "pads");
   for (const TPadView &pad : pads)
      html += TString::Format("<li data-pad=\"%d\" data-name=\"%s\"><a href=\"#pad%d\">%s</a></li>\n", pad.number,
                              HtmlEscape(pad.name).Data(), pad.number, HtmlEscape(PadCaption(pad)).Data());
   html += "</ol>\n</details>\n</div>\n";
   return html;
}

const char *PadFinderStyle()
{
   static const std::string style = OnItsOwnLine("pad-finder.css");
   return style.c_str();
}

// A name is found when it holds the typed text, or matches the text read as
// a regular expression, either without regard to case: "Inner", "^pad_X" and
// "SQ_p(" all do what one expects. Every page that finds by name uses it.
const char *NameMatcherScript()
{
   static const std::string script = OnItsOwnLine("name-matcher.js");
   return script.c_str();
}

// The list is filtered in place, so the page keeps one list of links
// whatever the scripts do.
const char *PadFinderScript()
{
   static const std::string script = NameMatcherScript() + OnItsOwnLine("pad-finder.js");
   return script.c_str();
}

} // namespace DrawListLib
