#include "../inc/CanvasPage.h"

#include "../inc/HtmlText.h"
#include "../inc/PadFinder.h"

namespace DrawListLib {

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
  background: rgba(31,111,209,.07); z-index: 1; }
.picture a.pad .tip { display: none; position: absolute; top: 100%; left: 0; margin-top: 2px; width: max-content;
  max-width: min(36rem, 80vw); padding: .2rem .45rem; border-radius: 3px; background: #1d232b; color: #fff;
  font-size: .8rem; line-height: 1.3; overflow-wrap: anywhere; pointer-events: none; }
.picture a.pad.up .tip { top: auto; bottom: 100%; margin: 0 0 2px; }
.picture a.pad.end .tip { left: auto; right: 0; }
.picture a.pad:hover .tip, .picture a.pad:focus-visible .tip { display: block; }
.zoom { display: none; position: fixed; inset: 0; overflow: auto; padding: 1rem;
  background: rgba(22,27,34,.88); }
.zoom:target { display: block; }
.zoom figure { margin: 0 auto; max-width: 900px; background: #fff; border-radius: 4px; padding: .5rem .75rem .75rem; }
.zoom figcaption { display: flex; gap: 1rem; align-items: baseline; justify-content: space-between;
  margin-bottom: .5rem; overflow-wrap: anywhere; }
.zoom figcaption .title { color: #4a5563; }
.zoom img { display: block; width: 100%; height: auto; }
.zoom .view { position: relative; }
.zoom .live { position: absolute; inset: 0; }
.zoom .view.drawn img { visibility: hidden; }
a.back { white-space: nowrap; font-weight: 600; color: #1f6fd1; }
.caption { margin-top: .5rem; font-size: .85rem; overflow-x: auto; }
.caption table { border-collapse: collapse; margin: .25rem 0 .5rem; }
.caption th, .caption td { text-align: left; padding: .1rem .6rem .1rem 0; vertical-align: top;
  border-bottom: 1px solid #e2e5ea; overflow-wrap: anywhere; }
.caption th { font-weight: 600; color: #4a5563; }
.caption ul.params { margin: 0; padding: 0; list-style: none; }
.caption td.low { color: #b3261e; font-weight: 600; }
.caption .flag { font-size: .75rem; text-transform: uppercase; }
.keys { color: #4a5563; font-size: .8rem; }
.badge { display: inline-block; margin-left: .5rem; padding: 0 .45rem; border-radius: 9px; font-size: .8rem;
  font-weight: 600; background: #dfe3e8; color: #1d232b; vertical-align: middle; }
.badge.flagged { background: #b3261e; color: #fff; }
.summary-link { font-size: .9rem; font-weight: normal; margin-left: .5rem; color: #1f6fd1; }
.ratio-switch { font-size: .85rem; white-space: nowrap; margin-right: 1rem; }
.zoom .view .live.ratio { background: #fff; }
)";

// Keys and live pads. Only classic scripts: Chromium loads no ES module from
// file://, and a pad's JSON comes as a script file too, since fetch and XHR
// of a file:// URL are refused. Without JSROOT the keys still work.
const char *kPageScript = R"(
(function () {
  'use strict';
  var sections = Array.prototype.slice.call(document.querySelectorAll('section.zoom'));
  var numbers = sections.map(function (s) { return s.getAttribute('data-pad'); });
  var state = {};
  // The browser drops the focus when it follows a link to a pad, so the
  // element that opened it is the one focused last on the canvas.
  var last = null, opener = null, canvasFocus = null;
  document.addEventListener('focusin', function (e) { if (!current()) canvasFocus = e.target; });
  function current() {
    var m = /^#pad(\d+)$/.exec(location.hash);
    return m && numbers.indexOf(m[1]) >= 0 ? m[1] : null;
  }
  function fail(view, what) {
    view.setAttribute('data-live', 'failed');
    if (window.console) console.warn('pad drawn as a picture only: ' + what);
  }
  function draw(n) {
    var section = document.getElementById('pad' + n);
    var view = section && section.querySelector('.view');
    var src = section && section.getAttribute('data-json');
    if (!view || !src || !window.JSROOT || state[n]) return;
    state[n] = true;
    view.setAttribute('data-live', 'loading');
    var script = document.createElement('script');
    script.src = src;
    script.onerror = function () { fail(view, 'no data ' + src); };
    script.onload = function () {
      var json = window.QtRootGuiPads && window.QtRootGuiPads[n];
      if (!json) return fail(view, 'no data in ' + src);
      var live = document.createElement('div');
      live.className = 'live';
      // Below a ratio view drawn first, which covers it.
      view.insertBefore(live, view.querySelector('.live.ratio'));
      JSROOT.draw(live, JSROOT.parse(json), '').then(function (painter) {
        view.classList.add('drawn');
        view.setAttribute('data-live', 'drawn');
        live.qtPainter = painter;
      }, function (e) { live.remove(); fail(view, e); });
    };
    document.head.appendChild(script);
  }
  // The ratio view: a second drawing over the pad's, from its own data script.
  function drawRatio(n, on) {
    var section = document.getElementById('pad' + n);
    var view = section && section.querySelector('.view');
    var src = section && section.getAttribute('data-ratio');
    if (!view || !src || !window.JSROOT) return;
    var shown = view.querySelector('.live.ratio');
    view.setAttribute('data-view', on ? 'ratio' : 'pad');
    if (shown) shown.hidden = !on;
    // The picture stays the view until a drawing lies over it.
    var drawnPad = view.getAttribute('data-live') === 'drawn';
    var drawnRatio = view.getAttribute('data-ratio-live') === 'drawn';
    view.classList.toggle('drawn', on ? drawnRatio || drawnPad : drawnPad);
    if (!on || shown || view.getAttribute('data-ratio-live') === 'loading') return;
    view.setAttribute('data-ratio-live', 'loading');
    var failRatio = function (what) {
      view.setAttribute('data-ratio-live', 'failed');
      if (window.console) console.warn('no ratio view: ' + what);
    };
    var script = document.createElement('script');
    script.src = src;
    script.onerror = function () { failRatio('no data ' + src); };
    script.onload = function () {
      var json = window.QtRootGuiRatios && window.QtRootGuiRatios[n];
      if (!json) return failRatio('no data in ' + src);
      var live = document.createElement('div');
      live.className = 'live ratio';
      view.appendChild(live);
      JSROOT.draw(live, JSROOT.parse(json), section.getAttribute('data-ratio-option') || '').then(function (painter) {
        live.qtPainter = painter;
        view.setAttribute('data-ratio-live', 'drawn');
        live.hidden = view.getAttribute('data-view') !== 'ratio';
        if (!live.hidden) view.classList.add('drawn');
      }, function (e) { live.remove(); failRatio(e); });
    };
    document.head.appendChild(script);
  }
  if (window.JSROOT) {
    document.querySelectorAll('section.zoom[data-ratio]').forEach(function (section) {
      var n = section.getAttribute('data-pad');
      var box = section.querySelector('input.ratio');
      if (!box) return;
      box.closest('.ratio-switch').hidden = false;
      box.addEventListener('change', function () { drawRatio(n, box.checked); });
    });
  }
  function show() {
    var n = current();
    var active = document.activeElement;
    if (n) {
      draw(n);
      if (!last) opener = canvasFocus;
      last = n;
      var section = document.getElementById('pad' + n);
      var back = section.querySelector('a.back');
      if (back && !section.contains(active)) back.focus({ preventScroll: true });
    } else if (last) {
      // Back on the canvas, the keys go on from the find box or list that
      // opened the pad, or else from the area of the pad just left.
      var to = opener && opener.isConnected && opener.closest('.finder') ? opener : document.getElementById('area' + last);
      last = opener = null;
      if (to && (active === document.body || active.closest('section.zoom'))) to.focus();
    }
  }
  if (window.JSROOT) {
    // The arrows go from pad to pad; JSROOT's own keys would zoom at the same time.
    JSROOT.settings.HandleKeys = false;
    // JSROOT's own SVG LaTeX draws ROOT's "#" syntax. A text with a backslash would
    // make JSROOT load MathJax, from beside the folder or from the network,
    // whatever its Latex setting: every text is drawn by the SVG LaTeX, so the
    // page needs nothing from outside its folder.
    JSROOT.settings.Latex = JSROOT.constants.Latex.Normal;
    var painter = JSROOT.ObjectPainter && JSROOT.ObjectPainter.prototype;
    if (painter && painter.drawText) {
      var drawText = painter.drawText;
      painter.drawText = function (arg) {
        if (arg) {
          arg.nomathjax = true;
          // ROOT draws a text with a backslash as TMathText: \sigma is a
          // sigma, \( and \) only delimit; JSROOT's LaTeX says #sigma.
          if (typeof arg.text === 'string' && arg.text.indexOf('\\') >= 0)
            arg.text = arg.text.replace(/\\[()]/g, '').replace(/\\([A-Za-z]+)/g, '#$1');
        }
        return drawText.call(this, arg);
      };
    }
  }
  document.addEventListener('keydown', function (e) {
    if (e.altKey || e.ctrlKey || e.metaKey || e.shiftKey || e.defaultPrevented) return;
    // The find box and its list keep their own keys (arrows move the caret).
    if (e.target.closest && e.target.closest('.finder')) return;
    var n = current();
    var i = numbers.indexOf(n);
    if (e.key === 'Escape' && n) {
      location.hash = '#canvas';
    } else if (e.key === 'ArrowRight' || e.key === 'ArrowLeft') {
      if (!numbers.length) return;
      var step = e.key === 'ArrowRight' ? 1 : -1;
      var next = i < 0 ? (step > 0 ? 0 : numbers.length - 1) : (i + step + numbers.length) % numbers.length;
      location.hash = '#pad' + numbers[next];
    } else {
      return;
    }
    e.preventDefault();
  });
  document.querySelectorAll('.keys').forEach(function (k) { k.hidden = false; });
  window.addEventListener('hashchange', show);
  show();
})();
)";

TString Percent(Double_t fraction)
{
   return TString::Format("%.4f%%", 100. * fraction);
}

} // namespace

TString PadCaption(const TPadView &pad)
{
   TString caption = TString::Format("pad %d", pad.number);
   if (pad.name.Length())
      caption += TString(": ") + pad.name;
   if (pad.title.Length() && pad.title != pad.name)
      caption += TString(" \xE2\x80\x94 ") + pad.title;
   return caption;
}

std::string MakeCanvasPage(const TPageContent &content)
{
   const TString name = HtmlEscape(content.canvasName);
   const TString title = HtmlEscape(content.canvasTitle);
   const TString shownName = content.canvasName.Length() ? name : TString("(unnamed canvas)");
   TString page;
   page += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
   page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
   page += TString::Format("<title>%s</title>\n", shownName.Data());
   page += TString("<style>") + kStyle + PadFinderStyle() + "</style>\n</head>\n<body>\n";

   TString extras;
   if (content.badge.Length())
      extras += TString::Format(" data-badge=\"%s\" data-weight=\"%d\"", HtmlEscape(content.badge).Data(), content.weight);
   if (content.summary.Length())
      extras += TString::Format(" data-summary=\"%s\"", HtmlEscape(UrlEscapePath(content.summary)).Data());
   page += TString::Format("<section id=\"canvas\" data-canvas=\"%s\"%s>\n<h1>%s", name.Data(), extras.Data(),
                           shownName.Data());
   if (content.canvasTitle.Length() && content.canvasTitle != content.canvasName)
      page += TString::Format(" <span class=\"title\">%s</span>", title.Data());
   if (content.badge.Length())
      page += TString::Format(" <span class=\"badge%s\">%s</span>", content.weight > 0 ? " flagged" : "",
                              HtmlEscape(content.badge).Data());
   if (content.summary.Length())
      page += TString::Format(" <a class=\"summary-link\" href=\"%s\">summary of every comparison</a>",
                              HtmlEscape(UrlEscapePath(content.summary)).Data());
   page += "</h1>\n";
   page += PadFinderHtml(content.pads);
   page += "<div class=\"picture\">\n";
   page += TString::Format("<img src=\"%s\" width=\"%u\" height=\"%u\" alt=\"canvas %s\">\n",
                           UrlEscapePath(content.picture).Data(), content.width, content.height, shownName.Data());
   for (const TPadView &pad : content.pads) {
      const TString caption = HtmlEscape(PadCaption(pad));
      // The tooltip opens away from the picture's nearer edges: above pads of
      // the lower half, leftwards from pads of the right half.
      TString place;
      if (pad.top + pad.height / 2 > 0.5)
         place += " up";
      if (pad.left + pad.width / 2 > 0.5)
         place += " end";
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
                              pad.number, pad.number, data.Data(), HtmlEscape(PadCaption(pad)).Data(),
                              ratioSwitch.Data());
      // The picture is the first view; JSROOT's drawing, once done, lies over it.
      page += TString::Format("<div class=\"view\"><img src=\"%s\" width=\"%u\" height=\"%u\" loading=\"lazy\" "
                              "alt=\"pad %d of %s, enlarged\"></div>\n",
                              UrlEscapePath(pad.picture).Data(), content.width, content.height, pad.number,
                              shownName.Data());
      if (pad.captionHtml.Length())
         page += TString("<div class=\"caption\">\n") + pad.captionHtml + "</div>\n";
      page += "</figure>\n</section>\n";
   }
   if (content.renderer.Length())
      page += TString::Format("<script src=\"%s\"></script>\n", UrlEscapePath(content.renderer).Data());
   page += TString("<script>") + kPageScript + "</script>\n";
   if (!content.pads.empty())
      page += TString("<script>") + PadFinderScript() + "</script>\n";
   page += "</body>\n</html>\n";
   return std::string(page.Data(), page.Length());
}

} // namespace DrawListLib
