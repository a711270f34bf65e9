#include "../inc/PadFinder.h"

#include "../inc/HtmlText.h"

#include <string>

namespace DrawListLib {

namespace {

const char *kFinderStyle = R"(
.finder { margin: 0 0 .75rem; max-width: 900px; }
.finder form { display: flex; flex-wrap: wrap; gap: .25rem .6rem; align-items: baseline; margin: 0 0 .35rem; }
.finder form[hidden] { display: none; }
.finder label { font-weight: 600; }
.finder input { flex: 1 1 16rem; font: inherit; padding: .2rem .45rem; border: 1px solid #9aa3ae; border-radius: 3px; }
.finder input:focus { outline: 2px solid #1f6fd1; outline-offset: 1px; }
.finder [role=status] { color: #4a5563; font-size: .85rem; }
.finder summary { cursor: pointer; color: #4a5563; font-size: .9rem; }
.finder ol { margin: .25rem 0 0; padding: .25rem .5rem .25rem 2.6rem; max-height: 15rem; overflow: auto;
  background: #fff; border: 1px solid #d5d9df; border-radius: 3px; font-size: .9rem; }
.finder ol a { color: #1f6fd1; overflow-wrap: anywhere; }
.finder ol a:focus { outline: 2px solid #1f6fd1; outline-offset: 1px; background: rgba(31,111,209,.08); }
.picture a.pad.found { outline: 2px solid #e07b00; outline-offset: -2px; background: rgba(224,123,0,.10); }
)";

// A name is found when it holds the typed text, or matches the text read as
// a regular expression, either without regard to case: "Inner", "^pad_X" and
// "SQ_p(" all do what one expects. Every page that finds by name uses it.
const char *kNameMatcherScript = R"(
function drawListNameMatcher(text) {
  'use strict';
  var lower = text.toLowerCase();
  var re = null;
  try { re = new RegExp(text, 'i'); } catch (e) { re = null; }
  return {
    regexp: re !== null,
    test: function (name) { return name.toLowerCase().indexOf(lower) >= 0 || (re !== null && re.test(name)); }
  };
}
)";

// The list is filtered in place, so the page keeps one list of links
// whatever the scripts do.
const char *kFinderScript = R"(
(function () {
  'use strict';
  var form = document.querySelector('.finder form');
  if (!form) return;
  var input = form.querySelector('input');
  var status = form.querySelector('[role=status]');
  var box = document.querySelector('.finder details');
  var list = box.querySelector('ol');
  var items = Array.prototype.slice.call(list.querySelectorAll('li'));
  var openedByFind = false;
  form.hidden = false;

  function shown() {
    return items.filter(function (li) { return !li.hidden; }).map(function (li) { return li.querySelector('a'); });
  }
  function update() {
    var text = input.value;
    var m = text.length ? drawListNameMatcher(text) : null;
    var found = 0;
    items.forEach(function (li) {
      var hit = !m || m.test(li.getAttribute('data-name'));
      li.hidden = !hit;
      var area = document.getElementById('area' + li.getAttribute('data-pad'));
      if (area) area.classList.toggle('found', !!m && hit);
      if (hit) found++;
    });
    if (m && !box.open) { box.open = true; openedByFind = true; }
    if (!m && openedByFind) { box.open = false; openedByFind = false; }
    status.textContent = !m ? '' :
      (found ? found + ' of ' + items.length + (items.length === 1 ? ' pad' : ' pads') : 'no pad found') +
      (m.regexp ? '' : ' (not a regular expression: read as plain text)');
  }
  function open(link) {
    if (link) location.hash = link.getAttribute('href');
  }
  input.addEventListener('input', update);
  form.addEventListener('submit', function (e) {
    e.preventDefault();
    if (input.value.length) open(shown()[0]);
  });
  input.addEventListener('keydown', function (e) {
    if (e.key === 'ArrowDown') {
      var first = shown()[0];
      if (first) { box.open = true; first.focus(); }
    } else if (e.key === 'Escape' && input.value.length) {
      input.value = '';
      update();
    } else if (e.key === 'Escape') {
      input.blur();
    } else {
      return;
    }
    e.preventDefault();
  });
  list.addEventListener('keydown', function (e) {
    var links = shown();
    var i = links.indexOf(document.activeElement);
    if (i < 0) return;
    if (e.key === 'ArrowDown') {
      if (i + 1 < links.length) links[i + 1].focus();
    } else if (e.key === 'ArrowUp') {
      (i > 0 ? links[i - 1] : input).focus();
    } else if (e.key === 'Escape') {
      input.focus();
    } else {
      return;
    }
    e.preventDefault();
  });
  // "/" goes to the box from anywhere on the canvas view.
  document.addEventListener('keydown', function (e) {
    if (e.key !== '/' || e.altKey || e.ctrlKey || e.metaKey || e.defaultPrevented) return;
    var t = e.target;
    if (t && (t.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(t.tagName))) return;
    if (document.querySelector('section.zoom:target')) return;
    e.preventDefault();
    input.focus();
    input.select();
  });
  update();
})();
)";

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
   return kFinderStyle;
}

const char *NameMatcherScript()
{
   return kNameMatcherScript;
}

const char *PadFinderScript()
{
   static const std::string script = std::string(kNameMatcherScript) + kFinderScript;
   return script.c_str();
}

} // namespace DrawListLib
