// compare.html of drawlist-compare: filter the rows by name (text, or a
// regular expression when it is one) and by verdict, sort by a column's
// header (a second click reverses), and say how many rows are shown.
(function () {
  'use strict';
  const table = document.getElementById('runs');
  const body = table && table.tBodies[0];
  const controls = document.querySelector('.controls');
  if (!body || !controls) return;
  controls.hidden = false;
  const rows = Array.from(body.rows);
  const filter = document.getElementById('filter');
  const verdict = document.getElementById('verdict');
  const shown = document.getElementById('shown');
  function matcher(text) {
    if (!text) return () => true;
    try {
      const re = new RegExp(text, 'i');
      return (s) => re.test(s);
    } catch (e) {
      const low = text.toLowerCase();
      return (s) => s.toLowerCase().includes(low);
    }
  }
  function apply() {
    const match = matcher(filter.value);
    const want = verdict.value;
    let n = 0;
    for (const r of rows) {
      const on = match(r.dataset.path) && (!want || r.dataset.verdict === want);
      r.hidden = !on;
      n += on;
    }
    shown.textContent = `${n.toLocaleString('en-US')} of ${rows.length.toLocaleString('en-US')} shown`;
  }
  filter.addEventListener('input', apply);
  verdict.addEventListener('change', apply);
  let sorted = -1, reversed = false;
  Array.from(table.tHead.rows[0].cells).forEach((th, col) => {
    if (!th.dataset.sort) return;
    th.tabIndex = 0;
    th.classList.add('sortable');
    const sortBy = () => {
      reversed = sorted === col ? !reversed : false;
      sorted = col;
      const number = th.dataset.sort === 'number';
      const key = (r) => {
        const t = r.cells[col] ? r.cells[col].textContent : '';
        if (!number) return t;
        const v = parseFloat(t);
        return Number.isNaN(v) ? Infinity : v;
      };
      const keyed = rows.map((r, i) => [key(r), i, r]);
      keyed.sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : a[1] - b[1]) * (reversed ? -1 : 1));
      const frag = document.createDocumentFragment();
      for (const k of keyed) frag.appendChild(k[2]);
      body.appendChild(frag);
      for (const h of table.tHead.rows[0].cells) h.removeAttribute('aria-sort');
      th.setAttribute('aria-sort', reversed ? 'descending' : 'ascending');
    };
    th.addEventListener('click', sortBy);
    th.addEventListener('keydown', (e) => { if (e.key === 'Enter') sortBy(); });
  });
  apply();
})();
