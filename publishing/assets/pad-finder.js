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
