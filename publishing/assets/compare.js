(function () {
  'use strict';
  var box = document.getElementById('filter');
  var only = document.getElementById('only-flagged');
  var shown = document.getElementById('shown');
  var table = document.getElementById('summary');
  var more = document.getElementById('more');
  var data = JSON.parse(document.getElementById('rows').textContent);
  var pages = data.pages, rows = data.rows;
  // Rows are built as they come near the window, a batch at a time: the
  // page stays quick with any number of them, and so does the filter.
  var kBatch = 60, kAhead = 1500;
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
    var page = pages[r[0]], pad = r[1], files = r[5], href = page[0] + '#pad' + pad;
    var body = document.createElement('tbody');
    body.className = r[3] ? 'hist flagged' : 'hist';
    body.setAttribute('data-name', r[2]);
    body.setAttribute('data-page', decodeURIComponent(page[0]));
    body.setAttribute('data-pad', pad);
    var n = Math.max(files.length, 1);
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
        cell(tr, 'hist', '').appendChild(link(href, r[2]));
        var where = cell(tr, 'page', ' pad ' + pad);
        where.insertBefore(link(page[0], page[1]), where.firstChild);
        [pic, tr.children[1], where].forEach(function (td) { td.rowSpan = n; });
      }
      var f = files[i];
      if (f) {
        cell(tr, 'label', f[0]);
        [[f[1], f[2], 'ks'], [f[3], f[4], 'chi2p']].forEach(function (p) {
          var td = cell(tr, p[1] ? p[2] + ' ' + p[1] : p[2], p[0]);
          if (p[1] === 'low') {
            var flag = document.createElement('span');
            flag.className = 'flag';
            flag.textContent = 'below 0.01';
            td.appendChild(document.createTextNode(' '));
            td.appendChild(flag);
          }
        });
        cell(tr, 'entries', f[5]);
      } else {
        cell(tr, '', '').colSpan = 4;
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
    matches = [];
    for (var i = 0; i < rows.length; i++)
      if ((!only.checked || rows[i][3]) && (!test || test(rows[i][2]))) matches.push(i);
    while (table.tBodies.length) table.removeChild(table.tBodies[table.tBodies.length - 1]);
    built = 0;
    fill();
    shown.textContent = 'showing ' + matches.length + ' of ' + rows.length;
  }
  box.addEventListener('input', apply);
  only.addEventListener('change', apply);
  window.addEventListener('scroll', later, { passive: true });
  window.addEventListener('resize', later);
  document.querySelectorAll('.scripted').forEach(function (e) { e.hidden = false; });
  apply();
})();
