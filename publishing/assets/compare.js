// compare.html, of DrawFList's folder and of drawlist-compare's report: the
// rows are data, built into the table as they come near the window; the
// filter by name (text or regular expression) and by verdict, the sort by a
// column's header (a second click reverses) and the count work on the data.
(function () {
  'use strict';
  var box = document.getElementById('filter');
  var only = document.getElementById('only-flagged');
  var verdict = document.getElementById('verdict');
  var shown = document.getElementById('shown');
  var table = document.getElementById('summary');
  var more = document.getElementById('more');
  var data = JSON.parse(document.getElementById('rows').textContent);
  var pages = data.pages, rows = data.rows, tests = data.tests;
  // Rows are built as they come near the window, a batch at a time: the
  // page stays quick with any number of them, and so does the filter.
  var kBatch = 60, kAhead = 1500;
  var order = rows.map(function (r, i) { return i; });
  var matches = [], built = 0, pending = false;

  function cell(tr, cls, text) {
    var td = document.createElement('td');
    td.className = cls;
    td.textContent = text;
    tr.appendChild(td);
    return td;
  }
  function link(href, text) {
    var a = document.createElement('a');
    a.href = href;
    a.textContent = text;
    return a;
  }
  // The same markup as the table without scripts.
  function build(r) {
    var page = pages[r[0]], pad = r[1], lines = r[6], href = page[0] + (pad > 0 ? '#pad' + pad : '');
    var body = document.createElement('tbody');
    body.className = r[3] ? 'hist flagged' : 'hist';
    body.setAttribute('data-name', r[2]);
    body.setAttribute('data-page', decodeURIComponent(page[0]));
    body.setAttribute('data-pad', pad);
    body.setAttribute('data-verdict', r[5]);
    var n = Math.max(lines.length, 1);
    for (var i = 0; i < n; i++) {
      var tr = document.createElement('tr');
      if (i === 0) {
        var pic = cell(tr, 'picture', '');
        if (r[4]) {
          var a = link(href, '');
          a.tabIndex = -1;
          var img = document.createElement('img');
          img.loading = 'lazy';
          img.width = 120;
          img.height = 80;
          img.alt = 'pad ' + pad + ' of ' + page[1];
          img.src = r[4];
          a.appendChild(img);
          pic.appendChild(a);
        }
        // A row without a page (nothing to draw) has no links.
        var name = cell(tr, 'hist', page[0] ? '' : r[2]);
        var where = cell(tr, 'page', page[0] ? ' pad ' + pad : '');
        if (page[0]) {
          name.appendChild(link(href, r[2]));
          where.insertBefore(link(page[0], page[1]), where.firstChild);
        }
        var v = cell(tr, 'verdict', r[5]);
        [pic, name, where, v].forEach(function (td) { td.rowSpan = n; });
      }
      var l = lines[i];
      if (l) {
        cell(tr, 'label', l[0]);
        for (var c = 0; c < tests.length; c++) {
          var x = l[2][c] || ['', 'none', ''];
          var td = cell(tr, x[1] ? tests[c] + ' ' + x[1] : tests[c], x[0]);
          if (x[2]) td.title = x[2];
          if (x[1] === 'low') {
            var flag = document.createElement('span');
            flag.className = 'flag';
            flag.textContent = 'below 0.01';
            td.appendChild(document.createTextNode(' '));
            td.appendChild(flag);
          }
        }
        if (data.entries) cell(tr, 'entries', l[1]);
      } else {
        cell(tr, '', '').colSpan = 1 + tests.length + data.entries;
      }
      body.appendChild(tr);
    }
    return body;
  }
  function fill() {
    pending = false;
    if (built >= matches.length || more.getBoundingClientRect().top > window.innerHeight + kAhead) return;
    var batch = document.createDocumentFragment();
    for (var end = Math.min(built + kBatch, matches.length); built < end; built++) batch.appendChild(build(rows[matches[built]]));
    table.appendChild(batch);
    later();
  }
  function later() {
    if (!pending) {
      pending = true;
      window.requestAnimationFrame(fill);
    }
  }
  function apply() {
    var test = box.value ? drawListNameMatcher(box.value).test : null;
    var want = verdict.value;
    matches = [];
    for (var k = 0; k < order.length; k++) {
      var r = rows[order[k]];
      if ((!only.checked || r[3]) && (!want || r[5] === want) && (!test || test(r[2]))) matches.push(order[k]);
    }
    while (table.tBodies.length) table.removeChild(table.tBodies[table.tBodies.length - 1]);
    built = 0;
    fill();
    shown.textContent = 'showing ' + matches.length + ' of ' + rows.length;
  }
  // A row's key for a column: texts as they read, numbers (the lowest of its
  // lines; a row without a number last) as numbers.
  function number(text) {
    var v = parseFloat(String(text).replace(/,/g, ''));
    return isNaN(v) ? Infinity : v;
  }
  function key(r, column) {
    if (column === 'name') return r[2];
    if (column === 'page') return pages[r[0]][1] + '\u0000' + String(1e6 + r[1]);
    if (column === 'verdict') return r[5];
    var low = Infinity;
    r[6].forEach(function (l) {
      var v = column === 'entries' ? number(l[1]) : number((l[2][+column.slice(1)] || [''])[0]);
      if (v < low) low = v;
    });
    return low;
  }
  var sorted = null, reversed = false;
  Array.prototype.forEach.call(table.tHead.rows[0].cells, function (th) {
    var column = th.getAttribute('data-sort');
    if (!column) return;
    th.tabIndex = 0;
    th.classList.add('sortable');
    function sortBy() {
      reversed = sorted === column ? !reversed : false;
      sorted = column;
      var keyed = rows.map(function (r, i) { return [key(r, column), i]; });
      var sign = reversed ? -1 : 1;
      keyed.sort(function (a, b) { return (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0) * sign || a[1] - b[1]; });
      order = keyed.map(function (k) { return k[1]; });
      Array.prototype.forEach.call(table.tHead.rows[0].cells, function (h) { h.removeAttribute('aria-sort'); });
      th.setAttribute('aria-sort', reversed ? 'descending' : 'ascending');
      apply();
    }
    th.addEventListener('click', sortBy);
    th.addEventListener('keydown', function (e) { if (e.key === 'Enter') sortBy(); });
  });
  var verdicts = [];
  rows.forEach(function (r) { if (verdicts.indexOf(r[5]) < 0) verdicts.push(r[5]); });
  verdicts.forEach(function (v) {
    var o = document.createElement('option');
    o.textContent = v;
    verdict.appendChild(o);
  });
  box.addEventListener('input', apply);
  only.addEventListener('change', apply);
  verdict.addEventListener('change', apply);
  window.addEventListener('scroll', later, { passive: true });
  window.addEventListener('resize', later);
  document.querySelectorAll('.scripted').forEach(function (e) { e.hidden = false; });
  apply();
})();
