// Browser check of compare.html, the folder's summary of every comparison,
// over a real DrawFAll of three example runs, from file://: every pad listed
// once with ROOT's own numbers, worst first; the name filter and the switch
// of flagged rows; each link opening its pad; the ratio view drawing the
// ratio of the pad's histograms; the index's badges agreeing with the
// summary; and, with scripts off, the whole table in the same order.
//
//   node tests/browser/test_compare.mjs SOURCE_DIR WORK_DIR
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { Checks, launchChromium, parseArgs, publishFixture } from './harness.mjs';

const { srcDir, workDir } = parseArgs('test_compare.mjs');
const t = new Checks('test_compare');
const site = publishFixture(srcDir, workDir, 'compare_fixture.C');
const expected = JSON.parse(fs.readFileSync(path.join(site, 'expected.json'), 'utf8'));

// Every compared pad with ROOT's numbers on the stored histograms; a pad
// differs when a probability is below 0.01. A test that cannot run (ks of a
// profile's means) is null here and "not testable" on the page.
const pads = [];
for (const pg of expected.pages)
  for (const pad of pg.pads) {
    const tested = pad.files.slice(1);
    const worst = tested.length ? Math.min(2, ...tested.flatMap((f) => [f.ks, f.chi2]).filter((p) => p !== null)) : 2;
    pads.push({ ...pad, page: pg.page, canvas: pg.canvas, worst, flagged: worst < 0.01 });
  }
const key = (page, n) => `${page}#pad${n}`;
const byKey = new Map(pads.map((p) => [key(p.page, p.number), p]));

function near(text, want) {
  // Counts are grouped by three digits ("16,800").
  const got = Number(String(text).trim().split(/\s/)[0].replace(/,(?=\d{3}(\D|$))/g, ''));
  return Number.isFinite(got) && (got === want || Math.abs(got - want) <= 6e-6 * Math.abs(want));
}

const browser = await launchChromium(srcDir,
  ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--no-first-run']);
const outside = [];
const watch = (page) => page.on('request', (r) => { if (!r.url().startsWith('file://')) outside.push(r.url()); });

async function summaryRows(page) {
  return page.$$eval('tbody.hist', (bodies) =>
    bodies.map((b) => ({
      name: b.getAttribute('data-name'),
      page: b.getAttribute('data-page'),
      pad: Number(b.getAttribute('data-pad')),
      flagged: b.classList.contains('flagged'),
      visible: b.getClientRects().length > 0,
      href: b.querySelector('td.hist a').getAttribute('href'),
      picture: b.querySelector('td.picture a img') && {
        src: b.querySelector('td.picture img').getAttribute('src'),
        href: b.querySelector('td.picture a').getAttribute('href'),
        lazy: b.querySelector('td.picture img').loading === 'lazy',
      },
      files: Array.from(b.querySelectorAll('tr')).map((r) => ({
        label: r.querySelector('td.label').textContent,
        ks: r.querySelector('td.ks').textContent,
        ksLow: r.querySelector('td.ks').classList.contains('low'),
        chi2: r.querySelector('td.chi2p').textContent,
        chi2Low: r.querySelector('td.chi2p').classList.contains('low'),
        entries: r.querySelector('td.entries').textContent,
      })),
    })),
  );
}

try {
  const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
  watch(page);
  const summaryUrl = pathToFileURL(path.join(site, 'compare.html')).href;
  await page.goto(summaryUrl);
  const rows = await summaryRows(page);

  // Every pad of every DrawFAll page, once, with ROOT's numbers.
  const seen = rows.map((r) => key(r.page, r.pad));
  t.check(pads.length === 24 && rows.length === pads.length && new Set(seen).size === rows.length &&
    seen.every((k) => byKey.has(k)), `one row per compared pad (${rows.length} rows, ${pads.length} pads)`);
  for (const r of rows) {
    const want = byKey.get(key(r.page, r.pad));
    if (!want) continue;
    const ok = r.name === want.name && r.files.length === want.files.length &&
      want.files.every((f, l) => {
        const got = r.files[l];
        if (got.label !== f.label || !near(got.entries, f.entries)) return false;
        if (l === 0) return got.ks === 'reference' && got.chi2 === 'reference';
        const ksOk = f.ks === null ? got.ks === 'not testable' && !got.ksLow : near(got.ks, f.ks) && got.ksLow === f.ks < 0.01;
        return ksOk && near(got.chi2, f.chi2) && got.chi2Low === f.chi2 < 0.01;
      });
    t.check(ok, `row ${r.page} pad ${r.pad} shows ROOT's tests of ${want.name}: ${JSON.stringify(r.files)} vs ${JSON.stringify(want.files)}`);
    t.check(r.flagged === want.flagged, `row ${r.name} flagged exactly when a probability is below 0.01`);
  }
  const worsts = rows.map((r) => (byKey.get(key(r.page, r.pad)) || {}).worst);
  t.check(worsts.every((w, i) => i === 0 || worsts[i - 1] <= w), `rows worst first: ${worsts}`);
  t.check(rows.some((r) => r.flagged) && rows.some((r) => !r.flagged), 'the runs give flagged and unflagged rows');
  const totals = await page.$eval('#totals', (e) => [e.dataset.histograms, e.dataset.flagged].map(Number));
  t.check(totals[0] === pads.length && totals[1] === pads.filter((p) => p.flagged).length, `totals ${totals}`);
  await page.screenshot({ path: path.join(workDir, 'compare.png') });

  // Each row's small picture: the pad's own enlarged picture, loaded lazily, linking to the pad.
  const pageViews = new Map();
  for (const pg of expected.pages) {
    const html = fs.readFileSync(path.join(site, pg.page), 'utf8');
    for (const m of html.matchAll(/<section class="zoom" id="pad(\d+)"[\s\S]*?<div class="view"><img src="([^"]+)"/g))
      pageViews.set(key(pg.page, Number(m[1])), m[2]);
  }
  const pictured = rows.filter((r) => r.picture && r.picture.lazy && r.picture.href === r.href &&
    r.picture.src === pageViews.get(key(r.page, r.pad)) && fs.existsSync(path.join(site, decodeURIComponent(r.picture.src))));
  t.check(pictured.length === rows.length, `every row shows its pad's picture, lazily, linked to the pad: ${pictured.length} of ${rows.length}`);
  const drawn = await page.$eval('tbody.hist td.picture img', async (img) => {
    img.scrollIntoView();
    await img.decode().catch(() => {});
    return [img.naturalWidth, img.getBoundingClientRect().width];
  });
  t.check(drawn[0] === 900 && drawn[1] > 60 && drawn[1] < 200, `the first row's picture is drawn small: ${drawn}`);

  // The filter: a regular expression, plain text (also text that is no valid expression).
  const filterCases = [
    { text: '^Inner.*_p$', want: (n) => /^Inner.*_p$/i.test(n) },
    { text: 'sigmasqspreadb', want: (n) => n.toLowerCase().includes('sigmasqspreadb') },
    { text: 'SQ_p(', want: (n) => n.toLowerCase().includes('sq_p(') },
    { text: '', want: () => true },
  ];
  for (const c of filterCases) {
    await page.fill('#filter', c.text);
    const shown = (await summaryRows(page)).filter((r) => r.visible).map((r) => r.name);
    const want = rows.map((r) => r.name).filter(c.want);
    t.check(JSON.stringify(shown) === JSON.stringify(want), `filter ${JSON.stringify(c.text)} shows ${want.length} rows: ${shown}`);
    const count = await page.textContent('#shown');
    t.check(count === `showing ${want.length} of ${rows.length}`, `filter ${JSON.stringify(c.text)}: ${count}`);
  }
  // The switch, alone and with the filter.
  await page.check('#only-flagged');
  let shown = (await summaryRows(page)).filter((r) => r.visible);
  t.check(shown.length === pads.filter((p) => p.flagged).length && shown.every((r) => r.flagged),
    `the switch shows only the ${pads.filter((p) => p.flagged).length} flagged rows: ${shown.length}`);
  await page.fill('#filter', '^Outer');
  shown = (await summaryRows(page)).filter((r) => r.visible);
  t.check(shown.length === pads.filter((p) => p.flagged && p.name.startsWith('Outer')).length &&
    shown.every((r) => r.flagged && r.name.startsWith('Outer')), 'switch and filter together');
  await page.uncheck('#only-flagged');
  await page.fill('#filter', '');

  // The summary's filter and a canvas page's find box read a typed text by one rule.
  const ruleCases = [
    { text: 'a+b', name: 'x_a+b_p', found: true },   // plain text, though also a valid expression
    { text: 'a+b', name: 'aab', found: true },       // the same text read as an expression
    { text: '^inner.*_p$', name: 'InnerTime_p', found: true },
    { text: 'SQ_p(', name: 'sigmasq_p(x)', found: true },
    { text: 'SQ_p(', name: 'sigmasq_p', found: false },
    { text: '^Outer', name: 'InnerOuter', found: false },
  ];
  const ruleOf = (p) => p.evaluate((cases) => cases.map((c) => drawListNameMatcher(c.text).test(c.name)), ruleCases);
  const inSummary = await ruleOf(page);
  await page.goto(pathToFileURL(path.join(site, rows[0].page)).href);
  const inCanvas = await ruleOf(page);
  t.check(JSON.stringify(inSummary) === JSON.stringify(ruleCases.map((c) => c.found)) &&
    JSON.stringify(inCanvas) === JSON.stringify(inSummary), `one rule for filter and find box: ${inSummary} / ${inCanvas}`);
  await page.goto(summaryUrl);
  await page.fill('#filter', 'a+b');
  t.check((await page.textContent('#shown')) === `showing 0 of ${rows.length}`, 'a text no name holds or matches shows no row');
  await page.fill('#filter', '');

  // Each link opens its pad.
  for (const r of rows) {
    await page.goto(summaryUrl);
    await page.click(`tbody.hist[data-page="${r.page}"][data-pad="${r.pad}"] td.hist a`);
    await page.waitForLoadState('load');
    const where = await page.evaluate(() => ({
      file: decodeURIComponent(location.pathname.split('/').pop()), hash: location.hash,
      target: document.querySelector(':target') && document.querySelector(':target').id,
      caption: document.querySelector(':target figcaption') && document.querySelector(':target figcaption').textContent,
    }));
    t.check(where.file === r.page && where.hash === `#pad${r.pad}` && where.target === `pad${r.pad}` &&
      where.caption.includes(r.name), `link of ${r.name} opens ${r.page}#pad${r.pad}: ${JSON.stringify(where)}`);
  }

  // The ratio view of a flagged pad with three files: the ratio of the right histograms.
  const pick = pads.find((p) => p.flagged && p.files.length === 3);
  await page.goto(pathToFileURL(path.join(site, pick.page)).href + `#pad${pick.number}`);
  const view = `#pad${pick.number} .view`;
  await page.waitForSelector(`${view}[data-live=drawn]`, { timeout: 30000 });
  await page.check(`#pad${pick.number} input.ratio`);
  await page.waitForSelector(`${view}[data-ratio-live=drawn]`, { timeout: 30000 });
  const ratio = await page.evaluate((n) => {
    const stack = JSROOT.parse(window.QtRootGuiRatios[n]);
    const live = document.querySelector(`#pad${n} .live.ratio`);
    return {
      hists: stack.fHists.arr.map((h) => ({
        bins: h.fXaxis.fNbins,
        values: Array.from({ length: h.fXaxis.fNbins }, (_, i) => [h.fArray[i + 1], Math.sqrt(h.fSumw2[i + 1])]),
      })),
      visible: !live.hidden && live.querySelector('svg') !== null,
      padHidden: getComputedStyle(document.querySelector(`#pad${n} .live:not(.ratio)`)).display,
    };
  }, pick.number);
  const ratioOk = ratio.hists.length === 2 && ratio.hists.every((h, i) => {
    const want = pick.files[i + 1].ratio;
    return h.values.length === want.length && h.values.every(([v, e], b) => near(v, want[b][0]) && near(e, want[b][1]));
  });
  t.check(ratioOk, `ratio view of ${pick.name}: each later file over the first, with both errors`);
  t.check(ratio.visible, 'the ratio is drawn over the pad');
  await page.screenshot({ path: path.join(workDir, 'ratio.png') });
  await page.uncheck(`#pad${pick.number} input.ratio`);
  t.check(await page.$eval(`#pad${pick.number} .live.ratio`, (e) => e.hidden), 'switched off, the pad drawing is the view again');

  // The index: a badge per comparison page that agrees with the summary, flagged pages first on demand.
  await page.goto(pathToFileURL(path.join(site, 'index.html')).href);
  const cards = await page.$$eval('li', (lis) => lis.map((li) => ({
    page: decodeURIComponent(li.querySelector('a').getAttribute('href')),
    badge: li.querySelector('.badge') && li.querySelector('.badge').textContent,
    top: li.getBoundingClientRect().top, left: li.getBoundingClientRect().left,
  })));
  for (const pg of expected.pages) {
    const mine = rows.filter((r) => r.page === pg.page);
    const card = cards.find((c) => c.page === pg.page);
    const want = `${mine.filter((r) => r.flagged).length} of ${mine.length} differ`;
    t.check(card && card.badge === want, `index badge of ${pg.page}: ${card && card.badge}, summary says ${want}`);
  }
  await page.check('#flagged-first');
  const ordered = await page.$$eval('li', (lis) => lis
    .map((li) => ({ flagged: li.classList.contains('flagged'), y: li.getBoundingClientRect().top, x: li.getBoundingClientRect().left }))
    .sort((a, b) => a.y - b.y || a.x - b.x).map((c) => c.flagged));
  const firstPlain = ordered.indexOf(false);
  t.check(ordered.includes(true) && ordered.slice(firstPlain).every((f) => !f), `flagged pages first: ${ordered}`);
  await page.click('a[href="compare.html"]');
  await page.waitForLoadState('load');
  t.check(await page.title() === 'Comparison summary', 'the index links to the summary');

  // Scripts off: the whole table, in the same order; the switch is plain CSS.
  const still = await browser.newContext({ javaScriptEnabled: false });
  const off = await still.newPage();
  watch(off);
  await off.goto(summaryUrl);
  const offRows = await summaryRows(off);
  t.check(JSON.stringify(offRows.map((r) => key(r.page, r.pad))) === JSON.stringify(seen) && offRows.every((r) => r.visible),
    'with scripts off every row shows, in the same order');
  t.check(JSON.stringify(offRows) === JSON.stringify(rows.map((r) => ({ ...r, visible: true }))),
    'with scripts off the rows are those the script builds, cell for cell');
  await off.check('#only-flagged');
  const offShown = (await summaryRows(off)).filter((r) => r.visible);
  t.check(offShown.length === pads.filter((p) => p.flagged).length && offShown.every((r) => r.flagged),
    'with scripts off the switch still shows only the flagged rows');
  await still.close();

  // A copy of the folder works the same.
  const copy = path.join(workDir, 'copied');
  fs.cpSync(site, copy, { recursive: true });
  await page.goto(pathToFileURL(path.join(copy, 'compare.html')).href);
  const copied = await summaryRows(page);
  t.check(copied.length === rows.length, 'the copied folder lists every row');
  await page.click('tbody.hist td.hist a');
  await page.waitForLoadState('load');
  t.check(page.url().startsWith(pathToFileURL(copy).href), `links stay in the copy: ${page.url()}`);
  t.check(outside.length === 0, `nothing fetched from outside: ${outside}`);
} finally {
  await browser.close();
}
t.finish();
