// Browser check of the pages drawlist-trend writes, offline: trends.html
// lists every histogram and quantity of the JSON results, those with a run
// out of band first, with a filter by name and a switch to the failing ones;
// a row's link opens its pad, drawn live by JSROOT with the failing run in
// red, whose hover names the run and its value; the failing run links to
// its comparison against the reference, from trends.html and by a click on
// its point, and a click on a run without one tells the command that makes
// it; no request leaves the folder.
//
//   node tests/browser/test_trend_pages.mjs SOURCE_DIR WORK_DIR
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { Checks, launchChromium, openOffline, parseArgs, publishFixture } from './harness.mjs';

const { srcDir, workDir } = parseArgs('test_trend_pages.mjs');
const t = new Checks('test_trend_pages');
const site = publishFixture(srcDir, workDir, 'trend_fixture.C');
const runs = fs.readdirSync(path.join(site, 'runs')).map((f) => `runs/${f}`);
const run = spawnSync(path.join(srcDir, '.venv/bin/drawlist-trend'),
  [...runs, '--out', 'trend', '--json', 'trend.json'], { cwd: site, encoding: 'utf8' });
t.check(run.status === 1, `the command ends with 1 for the moved run, got ${run.status}: ${run.stdout}${run.stderr}`);
const results = JSON.parse(fs.readFileSync(path.join(site, 'trend.json'), 'utf8'));
const folder = path.join(site, 'trend');

const browser = await launchChromium(srcDir, ['--no-sandbox']);
try {
  const { page, requests, errors } = await openOffline(browser, { viewport: { width: 1280, height: 1000 } });
  const inside = pathToFileURL(folder).href + '/';
  await page.goto(pathToFileURL(path.join(folder, 'trends.html')).href);
  const rows = await page.$$eval('tr.row', (rs) => rs.map((r) => ({
    name: r.getAttribute('data-name'), failing: Number(r.getAttribute('data-failing')),
    href: (r.querySelector('td.hist a') || {}).href || '',
    picture: (r.querySelector('td.pic img') || {}).src || '',
    runs: Array.from(r.querySelectorAll('td.runs a')).map((a) => a.href) })));
  t.check(rows.length === results.series.length, `one row per histogram and quantity: ${rows.length}`);
  const failingSeries = results.series.filter((s) => s.points.includes('fail')).map((s) => `${s.histogram} ${s.quantity}`);
  const firstPassing = rows.findIndex((r) => !r.failing);
  t.check(firstPassing === failingSeries.length && rows.slice(0, firstPassing).every((r) => failingSeries.includes(r.name)),
    `the rows with runs out of band come first: ${rows.slice(0, 3).map((r) => r.name).join(', ')}`);
  t.check(rows.every((r) => r.picture && fs.existsSync(new URL(r.picture))), 'every row shows its pad\'s picture');

  // The filter keeps the rows holding every word typed; the switch the failing ones.
  const shown = () => page.$$eval('tr.row', (rs) => rs.filter((r) => r.offsetParent !== null).map((r) => r.getAttribute('data-name')));
  await page.fill('#filter', 'hpt MEAN');
  let visible = await shown();
  t.check(visible.length === 1 && visible[0] === 'trk/hPt mean', `the filter finds trk/hPt mean: ${visible.join(', ')}`);
  await page.fill('#filter', '');
  await page.check('#only-failing');
  visible = await shown();
  t.check(visible.length === failingSeries.length, `only the failing rows shown: ${visible.length}`);

  // The moved run's mean: its pad drawn live, with a red point, and its comparison linked.
  const mean = rows.find((r) => r.name === 'trk/hPt mean');
  t.check(mean && mean.failing === 1 && /#pad\d+$/.test(mean.href), `trk/hPt mean fails once and links its pad: ${mean && mean.href}`);
  t.check(mean && mean.runs.length === 1 && mean.runs[0].endsWith('compare-run-1007/compare.html') &&
    fs.existsSync(new URL(mean.runs[0])), `the failing run links its comparison: ${mean && mean.runs}`);
  await page.goto(mean.href);
  const pad = mean.href.split('#pad')[1];
  try {
    await page.waitForSelector(`#pad${pad} .view[data-live="drawn"], #pad${pad} .view[data-live="failed"]`, { timeout: 30000 });
  } catch (e) { /* the state below says what happened */ }
  const state = await page.$eval(`#pad${pad} .view`, (v) => v.getAttribute('data-live')).catch(() => null);
  t.check(state === 'drawn', `the pad is drawn live: ${state}`);
  const red = await page.$$eval(`#pad${pad} .view svg path`, (ps) =>
    ps.filter((p) => /rgb\(255, ?0, ?0\)/.test(`${p.style.fill} ${p.style.stroke}`)).length);
  t.check(red > 0, `the failing run is drawn in red: ${red} red paths`);
  // Hovering the red point tells its run's label and value.
  let marker = null;
  for (const h of await page.$$(`#pad${pad} .view svg path`))
    if (/255, ?0, ?0/.test((await h.getAttribute('style')) || '')) { marker = h; break; }
  const b = marker && await marker.boundingBox();
  if (b) {
    await page.mouse.move(b.x + b.width / 2 - 30, b.y + b.height / 2 + 30);
    await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2, { steps: 10 });
    await page.waitForTimeout(500);
  }
  const hover = await page.$$eval(`#pad${pad} .view svg text`, (ts) => ts.map((x) => x.textContent).join(' | '));
  t.check(/run 1007: 0\.1\d+/.test(hover) && /x = 1007/.test(hover), `the hover names the run and its value: ${hover}`);
  await page.screenshot({ path: path.join(workDir, 'trend-pad.png') });

  // A click on a run's point opens its comparison against the reference; a
  // run without one says under the pad the command that makes it.
  const hPtMean = results.series.find((s) => s.histogram === 'trk/hPt' && s.quantity === 'mean');
  const runNumbers = results.runs.map((r) => r.number);
  const pointAt = (number) => page.$eval(`#pad${pad} .view .live`, (div, [x, y]) => {
    const fp = div.qtPainter.getFramePainter();
    const box = fp.getG().selectChild("path").node().getBoundingClientRect();
    return { x: box.left + fp.grx(x), y: box.top + fp.gry(y) };
  }, [number, hPtMean.values[runNumbers.indexOf(number)]]);
  let at = await pointAt(1003);
  await page.mouse.move(at.x, at.y, { steps: 5 });
  await page.mouse.click(at.x, at.y);
  const note = await page.waitForSelector(`#pad${pad} p.trend-comparison`, { timeout: 5000 })
    .then((n) => n.textContent()).catch(() => '');
  t.check(/Run 1003 has no comparison/.test(note) && note.includes('drawlist-compare runs/run1000.root runs/run1003.root --out trend/compare-run-1003'),
    `a run without a comparison says how to make it: ${note}`);
  at = await pointAt(1007);
  await page.mouse.move(at.x, at.y, { steps: 5 });
  await Promise.all([page.waitForURL(/compare-run-1007\/compare\.html$/, { timeout: 10000 }).catch(() => {}),
    page.mouse.click(at.x, at.y)]);
  t.check(/compare-run-1007\/compare\.html$/.test(page.url()) &&
    await page.$eval('h1', (h) => h.textContent).catch(() => '') !== '',
    `a click on the failing run opens its comparison: ${page.url()}`);

  await page.goto(pathToFileURL(path.join(folder, 'index.html')).href);
  const links = await page.$$eval('a', (as) => as.map((a) => a.getAttribute('href')));
  t.check(links.includes('trends.html') && links.some((l) => decodeURIComponent(l || '') === 'trend+20trk.html'), `the index lists the pages: ${links.join(' ')}`);

  const outside = requests.filter((u) => !u.startsWith(inside) && !u.startsWith(pathToFileURL(site).href));
  t.check(outside.length === 0, `requests outside the folder: ${outside.join(', ')}`);
  t.check(errors.length === 0, `page errors: ${errors.join('; ')}`);
} finally {
  await browser.close();
}
t.finish();
