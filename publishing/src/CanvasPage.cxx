/*
 * Turns the description of a canvas and its pads into one HTML page, returned as text; nothing is
 * written to disk here. MakeCanvasPage appends the page from top to bottom: the head, the canvas
 * section with a link area over each pad, one zoom section per pad, then the scripts. Areas and
 * zoom sections are tied by the pad number alone, so numbers must be unique within a page. Plain
 * text is escaped where it is inserted, while captions and headings that are already HTML go in as
 * they are.
 */
#include "../inc/CanvasPage.h"

#include "../../common/inc/HtmlText.h"
#include "../inc/LatexText.h"
#include "../inc/PadFinder.h"
#include "../inc/PageAssets.h"

namespace DrawListLib {

namespace {

// A fraction of the canvas as a CSS length: 0.25 gives "25.0000%", the doubled percent sign in the
// format printing a single one.
TString Percent(Double_t fraction)
{
   return TString::Format("%.4f%%", 100. * fraction);
}

} // namespace

// The result is plain text, not HTML: MakeCanvasPage escapes it before using it as tooltip and
// label. A pad with neither name nor title is just "pad 3".
TString PadCaption(const TPadView &pad)
{
   TString caption = TString::Format("pad %d", pad.number);
   if (pad.name.Length())
      caption += TString(": ") + pad.name;
   // A title that merely repeats the name is left out. The three bytes are a dash in UTF-8; the
   // blank after them also ends the last hex escape, which would otherwise take in a following hex
   // digit.
   if (pad.title.Length() && pad.title != pad.name)
      caption += TString(" \xE2\x80\x94 ") + LatexText(pad.title);
   return caption;
}

// Follows the same rules as PadCaption, but escapes the name itself and keeps the title's sub- and
// superscripts as tags, so the result must not be escaped again.
TString PadHeadingHtml(const TPadView &pad)
{
   TString caption = TString::Format("pad %d", pad.number);
   if (pad.name.Length())
      caption += TString(": ") + HtmlEscape(pad.name);
   if (pad.title.Length() && pad.title != pad.name)
      caption += TString(" \xE2\x80\x94 ") + LatexHtml(pad.title);
   return caption;
}

// Leaves the head open: the caller adds the title and styles and closes it.
const char *CanvasPageStart()
{
   return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
          "<meta name=\"generator\" content=\"DrawList canvas page\">\n";
}

std::string MakeCanvasPage(const TPageContent &content)
{
   // Escaped once here for both attributes and text. An unnamed canvas keeps an empty data-canvas
   // attribute; only the places a reader sees get the substitute words.
   const TString name = HtmlEscape(content.canvasName);
   const TString shownName = content.canvasName.Length() ? name : TString("(unnamed canvas)");
   TString page;
   page += CanvasPageStart();
   page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
   page += TString::Format("<title>%s</title>\n", shownName.Data());
   // The pad sections lie over the canvas, one at a time, while their fragment
   // is the URL's target; the canvas view itself is the section "canvas".
   page += TString("<style>\n") + PageAsset("canvas-page.css").c_str() + PadFinderStyle() +
           "</style>\n</head>\n<body>\n";

   // Attributes of the canvas section. The weight is written only together with a badge, so a
   // weight without one does not reach the page.
   TString extras;
   if (content.badge.Length())
      extras += TString::Format(" data-badge=\"%s\" data-weight=\"%d\"", HtmlEscape(content.badge).Data(), content.weight);
   // Two escapes in this order: first the path becomes a URL, then that URL is made fit for an
   // attribute.
   if (content.summary.Length())
      extras += TString::Format(" data-summary=\"%s\"", HtmlEscape(UrlEscapePath(content.summary)).Data());
   page += TString::Format("<section id=\"canvas\" data-canvas=\"%s\"%s>\n<h1>%s", name.Data(), extras.Data(),
                           shownName.Data());
   if (content.canvasTitle.Length() && content.canvasTitle != content.canvasName)
      page += TString::Format(" <span class=\"title\">%s</span>", LatexHtml(content.canvasTitle).Data());
   if (content.badge.Length())
      page += TString::Format(" <span class=\"badge%s\">%s</span>", content.weight > 0 ? " flagged" : "",
                              HtmlEscape(content.badge).Data());
   if (content.summary.Length())
      page += TString::Format(" <a class=\"summary-link\" href=\"%s\">summary of every comparison</a>",
                              HtmlEscape(UrlEscapePath(content.summary)).Data());
   page += "</h1>\n";
   if (!content.links.empty()) {
      page += "<nav class=\"pages\">";
      for (const TPageLink &l : content.links)
         page += TString::Format(" <a href=\"%s\">%s</a>", HtmlEscape(UrlEscapePath(l.href)).Data(),
                                 HtmlEscape(l.label).Data());
      page += "</nav>\n";
   }
   bool anyFailing = false;
   for (const TPadView &pad : content.pads)
      anyFailing |= pad.failing;
   // Without a script: the style sheet dims the other pads while it is checked.
   if (anyFailing)
      page += "<label class=\"only-failing\"><input type=\"checkbox\" id=\"only-failing\"> only failing pads</label>\n";
   page += PadFinderHtml(content.pads);
   page += "<div class=\"picture\">\n";
   page += TString::Format("<img src=\"%s\" width=\"%u\" height=\"%u\" alt=\"canvas %s\">\n",
                           UrlEscapePath(content.picture).Data(), content.width, content.height, shownName.Data());
   for (const TPadView &pad : content.pads) {
      const TString caption = HtmlEscape(PadCaption(pad));
      // The tooltip opens away from the picture's nearer edges: above pads of
      // the lower half, leftwards from pads of the right half.
      TString place;
      // Decided by the pad's centre, measured from the top left: top 0.5 with height 0.25 gives
      // 0.625, so the tooltip opens upwards. A pad filling the canvas has its centre at exactly
      // 0.5 and gets neither class.
      if (pad.top + pad.height / 2 > 0.5)
         place += " up";
      if (pad.left + pad.width / 2 > 0.5)
         place += " end";
      if (pad.failing)
         place += " failing";
      // The fragment must equal the id of the pad's zoom section below. The caption stands here
      // twice, as label and as tooltip, and the tooltip is hidden from screen readers so that it
      // is not read out again.
      page += TString::Format("<a class=\"pad%s\" id=\"area%d\" href=\"#pad%d\" aria-label=\"%s\" "
                              "style=\"left:%s;top:%s;width:%s;height:%s\"><span class=\"tip\" aria-hidden=\"true\">"
                              "%s</span></a>\n",
                              place.Data(), pad.number, pad.number, caption.Data(), Percent(pad.left).Data(),
                              Percent(pad.top).Data(), Percent(pad.width).Data(), Percent(pad.height).Data(),
                              caption.Data());
   }
   page += "</div>\n";
   if (!content.pads.empty())
      page += "<p class=\"hint\">Click a pad to see it enlarged.<span class=\"keys\" hidden> "
              "Arrow keys go from pad to pad, Esc comes back, / finds a pad by name.</span></p>\n";
   page += "</section>\n";

   for (const TPadView &pad : content.pads) {
      // Both stay empty without a renderer, whatever data the pad has, and the section then shows
      // its picture only. Live data and ratio are tested separately, so a pad may have either one
      // alone.
      TString data, ratioSwitch;
      if (content.renderer.Length() && pad.data.Length())
         data = TString::Format(" data-json=\"%s\"", UrlEscapePath(pad.data).Data());
      // The switch is shown by the script, and only where JSROOT can draw.
      if (content.renderer.Length() && pad.ratioData.Length()) {
         data += TString::Format(" data-ratio=\"%s\" data-ratio-option=\"%s\"", UrlEscapePath(pad.ratioData).Data(),
                                 HtmlEscape(pad.ratioOption).Data());
         ratioSwitch = "<label class=\"ratio-switch\" hidden><input type=\"checkbox\" class=\"ratio\"> "
                       "ratio to the first file</label>";
      }
      page += TString::Format("<section class=\"zoom\" id=\"pad%d\" data-pad=\"%d\"%s>\n<figure>\n<figcaption>"
                              "<span>%s</span><span>%s<a class=\"back\" href=\"#canvas\">&larr; back to the canvas</a>"
                              "</span></figcaption>\n",
                              pad.number, pad.number, data.Data(), PadHeadingHtml(pad).Data(),
                              ratioSwitch.Data());
      // The picture is the first view; JSROOT's drawing, once done, lies over it.
      page += TString::Format("<div class=\"view\"><img src=\"%s\" width=\"%u\" height=\"%u\" loading=\"lazy\" "
                              "alt=\"pad %d of %s, enlarged\"></div>\n",
                              UrlEscapePath(pad.picture).Data(), content.width, content.height, pad.number,
                              shownName.Data());
      // Said under a live drawing of merged bins, shown by the script with it.
      const std::pair<const TString *, const char *> coarser[] = {{&pad.dataCoarser, "pad"},
                                                                  {&pad.ratioCoarser, "ratio"}};
      // Up to two notes per pad, one for each view whose merging text is not empty.
      for (const auto &c : coarser)
         if (content.renderer.Length() && c.first->Length())
            page += TString::Format("<p class=\"coarser\" data-view=\"%s\" hidden>Drawn live with %s, to draw "
                                    "quickly; <a href=\"%s\">the picture</a> shows every bin.</p>\n",
                                    c.second, HtmlEscape(*c.first).Data(),
                                    HtmlEscape(UrlEscapePath(pad.picture)).Data());
      // Inserted as it stands, so it must already be escaped HTML.
      if (pad.captionHtml.Length())
         page += TString("<div class=\"caption\">\n") + pad.captionHtml + "</div>\n";
      page += "</figure>\n</section>\n";
   }
   // Classic scripts run in document order, so the renderer is loaded before the inline scripts
   // below start.
   if (content.renderer.Length())
      page += TString::Format("<script src=\"%s\"></script>\n", UrlEscapePath(content.renderer).Data());
   // Keys and live pads. Only classic scripts: Chromium loads no ES module from
   // file://, and a pad's JSON comes as a script file too, since fetch and XHR
   // of a file:// URL are refused. Without JSROOT the keys still work.
   page += TString("<script>\n") + PageAsset("live-view.js").c_str() + PageAsset("canvas-page.js").c_str() +
           "</script>\n";
   if (!content.pads.empty())
      page += TString("<script>") + PadFinderScript() + "</script>\n";
   // Comes last so that it can build on what the page's own scripts set up. Script text is not
   // escaped, so it must not contain a closing script tag, which would end the element early.
   if (!content.script.empty())
      page += TString("<script>\n") + content.script.c_str() + "</script>\n";
   page += "</body>\n</html>\n";
   return std::string(page.Data(), page.Length());
}

} // namespace DrawListLib
