// Browser check of the report drawlist-compare writes, offline: compare.html
// lists every histogram with the verdicts of the JSON results, failing rows
// first; its links open the pads of the folder pages, which draw live, with
// their captions and ratio views, and no request leaves the report's folder.
//
//   node tests/browser/test_compare_runs_report.mjs SOURCE_DIR WORK_DIR
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { Checks, launchChromium, openOffline, parseArgs, publishFixture } from './harness.mjs';

const { srcDir, workDir } = parseArgs('test_compare_runs_report.mjs');
const t = new Checks('test_compare_runs_report');
const site = publishFixture(srcDir, workDir, 'compare_runs_fixture.C');
const run = spawnSync(path.join(srcDir, '.venv/bin/drawlist-compare'),
  ['runs/ref.root', 'runs/planted.root', '--out', 'report', '--json', 'results.json'],
  { cwd: site, encoding: 'utf8' });
t.check(run.status === 1, `the command ends with 1 for the planted changes, got ${run.status}: ${run.stderr}`);
const results = JSON.parse(fs.readFileSync(path.join(site, 'results.json'), 'utf8'));
const report = path.join(site, 'report');

const browser = await launchChromium(srcDir, ['--no-sandbox']);
try {
  const { page, requests, errors } = await openOffline(browser, { viewport: { width: 1280, height: 1000 } });
  const inside = pathToFileURL(report).href + '/';
  await page.goto(pathToFileURL(path.join(report, 'compare.html')).href);

  // The shared summary page of DrawFList's folders: its rows are built from
  // their data by the script, here all of them (a short report).
  const rowsOf = () => page.$$eval('#summary tbody.hist', (bs) => bs.map((b) => ({
    path: b.getAttribute('data-name'), verdict: b.getAttribute('data-verdict'),
    shown: (b.querySelector('td.verdict') || {}).textContent,
    failing: b.classList.contains('flagged'), href: (b.querySelector('td.hist a') || {}).href || '' })));
  const rows = await rowsOf();
  t.check(rows.length === results.histograms.length, `one row per histogram: ${rows.length}`);
  for (const h of results.histograms) {
    const r = rows.find((x) => x.path === h.path);
    t.check(r && r.verdict === h.verdict && r.shown === h.verdict && r.failing === h.failing,
      `row of ${h.path} shows the verdict of the JSON results: ${JSON.stringify(r)}`);
  }
  const firstPassing = rows.findIndex((r) => !r.failing);
  t.check(firstPassing === results.counts.failing && rows.slice(firstPassing).every((r) => !r.failing),
    'the failing rows come first');
  const norm = rows.find((r) => r.path === 'calib/hNorm');
  const cells = await page.$$eval('#summary tbody.hist[data-name="calib/hNorm"] td', (ts) => ts.map((x) => x.className + ': ' + x.textContent));
  t.check(cells.some((c) => /^test norm fail: 0\.1 > 0\.05$/.test(c)), `the failing test's cell: ${cells.join(' | ')}`);
  // The switch keeps the failing rows.
  const visible = async () => (await rowsOf()).map((r) => r.path);
  await page.check('#only-flagged');
  const shown = (await rowsOf()).filter((r) => r.failing).length;
  t.check((await visible()).length === results.counts.failing && shown === results.counts.failing,
    `only the failing rows shown: ${shown}`);
  await page.uncheck('#only-flagged');
  // Filtered by name (a text, or a regular expression) and by verdict; sorted by a column.
  await page.fill('#filter', 'hnorm');
  t.check(JSON.stringify(await visible()) === '["calib/hNorm"]', 'the name filter keeps calib/hNorm alone');
  await page.fill('#filter', '^h(Gone|New)$');
  t.check((await visible()).sort().join() === 'hGone,hNew', 'a regular expression filters too');
  await page.fill('#filter', '');
  await page.selectOption('#verdict', 'pass');
  const passing = results.histograms.filter((h) => h.verdict === 'pass').length;
  t.check((await visible()).length === passing && (await page.textContent('#shown')).startsWith(`showing ${passing} of `),
    `the verdict filter shows the ${passing} passing rows and says so`);
  await page.selectOption('#verdict', '');
  await page.click('#summary th:has-text("histogram")');
  const byName = await visible();
  t.check(byName.length === rows.length && JSON.stringify(byName) === JSON.stringify([...byName].sort()),
    'a header sorts the rows by its column');
  await page.click('#summary th:has-text("histogram")');
  t.check(JSON.stringify(await visible()) === JSON.stringify([...byName].reverse()), 'a second click reverses');
  // Each row shows its pad's picture, loaded as it comes into view.
  const pictures = await page.$$eval('#summary td.picture img', (is) => is.map((i) => i.getAttribute('loading') + ' ' +
    i.getAttribute('src')));
  t.check(pictures.length === results.histograms.length && pictures.every((p) => /^lazy \S+\/pad\d+\.png$/.test(p)),
    `every row has its pad's picture, lazily: ${pictures[0]}`);
  t.check(pictures.every((p) => fs.existsSync(path.join(report, decodeURIComponent(p.split(' ')[1])))),
    'the pictures exist');
  await page.screenshot({ path: path.join(workDir, 'compare.png') });

  // A failing histogram's link opens its pad, drawn live, with its verdict in the caption.
  t.check(norm && /calib\.html#pad\d+$/.test(norm.href), `calib/hNorm links to its pad: ${norm && norm.href}`);
  await page.goto(norm.href);
  const pad = norm.href.split('#pad')[1];
  let state = null;
  try {
    await page.waitForSelector(`#pad${pad} .view[data-live="drawn"], #pad${pad} .view[data-live="failed"]`, { timeout: 20000 });
  } catch (e) { /* the state below says what happened */ }
  state = await page.$eval(`#pad${pad} .view`, (v) => v.getAttribute('data-live')).catch(() => null);
  t.check(state === 'drawn', `the pad is drawn live: ${state}`);
  const caption = await page.$eval(`#pad${pad}`, (s) => s.textContent);
  t.check(/FAIL norm 0\.1 > 0\.05/.test(caption), `the caption gives the verdict: ${caption.slice(0, 300)}`);
  t.check(await page.$(`#pad${pad} [data-ratio], #pad${pad} .ratio`) !== null, 'the pad has its ratio view');
  // Hovering the overlay names the run of the points under the mouse, as the legend labels them.
  const tips = await page.evaluate(async (n) => {
    const live = document.querySelector(`#pad${n} .live`);
    const legend = [];
    live.qtPainter.forEachPainterInPad((p) => {
      const o = p.getObject && p.getObject();
      if (o && o._typename === 'TLegend') o.fPrimitives.arr.forEach((e) => legend.push(e.fLabel));
    });
    const r = live.querySelector('.root_frame > path').getBoundingClientRect();
    return { legend, at: { x: r.x + r.width / 2, y: r.y + r.height / 2 } };
  }, pad);
  await page.mouse.move(tips.at.x - 20, tips.at.y - 20);
  await page.mouse.move(tips.at.x, tips.at.y, { steps: 4 });
  await page.waitForFunction((n) => document.querySelectorAll(`#pad${n} .objects_hints text`).length > 0, pad, { timeout: 3000 }).catch(() => {});
  const hints = await page.$$eval(`#pad${pad} .objects_hints text`, (ts) => ts.map((x) => x.textContent));
  t.check(tips.legend.length > 1 && tips.legend.some((l) => hints.includes(l)) && hints.some((l) => /^y = /.test(l)),
    `hovering the command's pad names its runs ${tips.legend} with their contents: ${JSON.stringify(hints)}`);
  await page.screenshot({ path: path.join(workDir, 'pad.png') });

  // On a 390 px phone the summary's table scrolls in its own box, never the page.
  await page.setViewportSize({ width: 390, height: 844 });
  await page.goto(pathToFileURL(path.join(report, 'compare.html')).href);
  const phone = await page.evaluate(() => ({ page: document.documentElement.scrollWidth - document.documentElement.clientWidth,
    table: document.querySelector('.table-box').scrollWidth > document.querySelector('.table-box').clientWidth }));
  t.check(phone.page <= 0 && phone.table, `compare.html fits a 390 px phone, its table scrolling inside: ${JSON.stringify(phone)}`);
  await page.screenshot({ path: path.join(workDir, 'phone-compare.png') });
  await page.setViewportSize({ width: 1280, height: 1000 });

  await page.goto(pathToFileURL(path.join(report, 'index.html')).href);
  const links = await page.$$eval('a', (as) => as.map((a) => a.getAttribute('href')));
  t.check(links.includes('compare.html') && links.includes('calib.html'), `the index links the pages: ${links.join(' ')}`);

  const outside = requests.filter((u) => !u.startsWith(inside));
  t.check(outside.length === 0, `requests outside the report's folder: ${outside.join(', ')}`);
  t.check(errors.length === 0, `page errors: ${errors.join('; ')}`);
} finally {
  await browser.close();
}
t.finish();
