(function () {
  'use strict';
  var box = document.getElementById('filter');
  var only = document.getElementById('only-flagged');
  var shown = document.getElementById('shown');
  var rows = Array.prototype.slice.call(document.querySelectorAll('tbody.hist'));
  // The canvas pages' rule: the name holds the text or matches it as a regular expression.
  function matcher(text) {
    if (!text) return function () { return true; };
    var m = drawListNameMatcher(text);
    return m.test;
  }
  function apply() {
    var match = matcher(box.value);
    var n = 0;
    rows.forEach(function (r) {
      r.hidden = !match(r.getAttribute('data-name'));
      if (!r.hidden && (!only.checked || r.classList.contains('flagged'))) n++;
    });
    shown.textContent = 'showing ' + n + ' of ' + rows.length;
  }
  box.addEventListener('input', apply);
  only.addEventListener('change', apply);
  document.querySelectorAll('.scripted').forEach(function (e) { e.hidden = false; });
  apply();
})();
