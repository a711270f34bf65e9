/*
 * Builds the whole HTML page of a published canvas as one string. Names and titles are escaped,
 * then two passes over content.pads follow: the first lays a link over the canvas picture for each
 * pad, the second appends that pad's hidden enlarged view. Links and views meet only through the
 * pad number, as in #pad3 and id pad3, so numbers must be unique within a page. The style sheet
 * does the switching through :target; the page carries no script.
 */
#include "../inc/TQtCanvasPage.h"

#include "../inc/TQtHtmlText.h"

namespace QtRootGui {

namespace {

// The pad sections lie over the canvas, one at a time, while their fragment
// is the URL's target; the canvas view itself is the section "canvas".
const char *kStyle = R"(
:root { color-scheme: light; }
body { margin: 0; padding: 1rem; font: 15px/1.4 sans-serif; background: #eef0f3; color: #1d232b; }
h1 { font-size: 1.25rem; margin: 0 0 .75rem; font-weight: 600; overflow-wrap: anywhere; }
h1 .title { font-weight: normal; color: #4a5563; }
.hint { margin: .5rem 0 0; color: #4a5563; font-size: .9rem; }
.picture { position: relative; display: inline-block; max-width: 100%; line-height: 0;
  background: #fff; box-shadow: 0 1px 4px rgba(0,0,0,.25); }
.picture img { display: block; max-width: 100%; height: auto; }
.picture a.pad { position: absolute; border-radius: 2px; }
.picture a.pad:hover, .picture a.pad:focus-visible { outline: 3px solid #1f6fd1; outline-offset: -3px;
  background: rgba(31,111,209,.07); }
.zoom { display: none; position: fixed; inset: 0; overflow: auto; padding: 1rem;
  background: rgba(22,27,34,.88); }
.zoom:target { display: block; }
.zoom figure { margin: 0 auto; max-width: 900px; background: #fff; border-radius: 4px; padding: .5rem .75rem .75rem; }
.zoom figcaption { display: flex; gap: 1rem; align-items: baseline; justify-content: space-between;
  margin-bottom: .5rem; overflow-wrap: anywhere; }
.zoom figcaption .title { color: #4a5563; }
.zoom img { display: block; width: 100%; height: auto; }
a.back { white-space: nowrap; font-weight: 600; color: #1f6fd1; }
)";

// A fraction of the canvas as a CSS length: 0.25 becomes "25.0000%", so the link areas follow the
// picture when the browser shrinks it.
TString Percent(Double_t fraction)
{
   return TString::Format("%.4f%%", 100. * fraction);
}

// Plain text, not yet escaped: callers must pass it through HtmlEscape. Pad 2 named c_2 and titled
// Mass gives "pad 2: c_2", a dash and "Mass"; an empty name, or a title equal to the name, is left
// out.
TString PadCaption(const TQtPadView &pad)
{
   TString caption = TString::Format("pad %d", pad.number);
   if (pad.name.Length())
      caption += TString(": ") + pad.name;
   if (pad.title.Length() && pad.title != pad.name)
      caption += TString(" \xE2\x80\x94 ") + pad.title;
   return caption;
}

} // namespace

std::string MakeCanvasPage(const TQtPageContent &content)
{
   const TString name = HtmlEscape(content.canvasName);
   const TString title = HtmlEscape(content.canvasTitle);
   // Only the visible text falls back to the placeholder; data-canvas below keeps the empty name.
   const TString shownName = content.canvasName.Length() ? name : TString("(unnamed canvas)");
   TString page;
   page += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
   page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
   page += TString::Format("<title>%s</title>\n", shownName.Data());
   // Joined with +, not Format, because the percent signs in the style sheet would be read as
   // conversions.
   page += TString("<style>") + kStyle + "</style>\n</head>\n<body>\n";

   page += TString::Format("<section id=\"canvas\" data-canvas=\"%s\">\n<h1>%s", name.Data(), shownName.Data());
   // Compared before escaping; a title that repeats the name is not shown twice.
   if (content.canvasTitle.Length() && content.canvasTitle != content.canvasName)
      page += TString::Format(" <span class=\"title\">%s</span>", title.Data());
   page += "</h1>\n<div class=\"picture\">\n";
   page += TString::Format("<img src=\"%s\" width=\"%u\" height=\"%u\" alt=\"canvas %s\">\n",
                           UrlEscapePath(content.picture).Data(), content.width, content.height, shownName.Data());
   for (const TQtPadView &pad : content.pads) {
      const TString caption = HtmlEscape(PadCaption(pad));
      // The picture div is the positioned ancestor of these links, so the percentages count from
      // its edges.
      page += TString::Format("<a class=\"pad\" id=\"area%d\" href=\"#pad%d\" title=\"%s\" aria-label=\"%s\" "
                              "style=\"left:%s;top:%s;width:%s;height:%s\"></a>\n",
                              pad.number, pad.number, caption.Data(), caption.Data(), Percent(pad.left).Data(),
                              Percent(pad.top).Data(), Percent(pad.width).Data(), Percent(pad.height).Data());
   }
   page += "</div>\n";
   if (!content.pads.empty())
      page += "<p class=\"hint\">Click a pad to see it enlarged.</p>\n";
   page += "</section>\n";

   for (const TQtPadView &pad : content.pads) {
      page += TString::Format("<section class=\"zoom\" id=\"pad%d\" data-pad=\"%d\">\n<figure>\n<figcaption>"
                              "<span>%s</span><a class=\"back\" href=\"#canvas\">&larr; back to the canvas</a>"
                              "</figcaption>\n",
                              pad.number, pad.number, HtmlEscape(PadCaption(pad)).Data());
      // The enlarged picture is declared with the canvas's width and height; the style sheet then
      // scales it to the figure.
      page += TString::Format("<img src=\"%s\" width=\"%u\" height=\"%u\" loading=\"lazy\" alt=\"pad %d of %s, "
                              "enlarged\">\n</figure>\n</section>\n",
                              UrlEscapePath(pad.picture).Data(), content.width, content.height, pad.number,
                              shownName.Data());
   }
   page += "</body>\n</html>\n";
   return std::string(page.Data(), page.Length());
}

} // namespace QtRootGui
