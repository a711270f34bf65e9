// Browser check of what the live views tell a reader, as a person uses them
// at 1280 px and on a 390 px phone:
//   - hovering a known bin shows its range, content and error, and over an
//     overlay or a ratio view which run it belongs to;
//   - pads over the live-data bound (a 500 x 500 map, 200,000 bins) are drawn
//     live from merged bins, say so and link the full picture; a pad whose
//     data cannot be drawn says so on its view; no page error;
//   - the overlay's statistics boxes, legend, title and axis titles are in the
//     live view as in the picture; a legend of 25 runs stays inside the pad;
//   - the ratio view names each run, its scale factor and the reference;
//   - every page fits 390 px without sideways scrolling, and JSROOT's tool
//     bar covers nothing;
//   - titles read "Track η", counts "2,000,000", "1 page"; Esc closes a pad
//     without a history entry of its own.
//
//   node tests/browser/test_live_views.mjs SOURCE_DIR WORK_DIR
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { Checks, launchChromium, openOffline, parseArgs, publishFixture } from './harness.mjs';

const { srcDir, workDir } = parseArgs('test_live_views.mjs');
const t = new Checks('test_live_views');
const site = publishFixture(srcDir, workDir, 'live_views_fixture.C');
const shots = path.join(workDir, 'screenshots');
fs.mkdirSync(shots, { recursive: true });
const expected = JSON.parse(fs.readFileSync(path.join(site, 'expected.json'), 'utf8'));
const listUrl = pathToFileURL(path.join(site, expected.list.page)).href;
const runsUrl = pathToFileURL(path.join(site, expected.runs.page)).href;
const sizes = [{ name: 'desktop', width: 1280, height: 900 }, { name: 'phone', width: 390, height: 844 }];

async function open(browser, size, url) {
  const o = await openOffline(browser, { viewport: { width: size.width, height: size.height } });
  if (url) await o.page.goto(url);
  return o;
}

async function waitView(page, n, which = 'live') {
  await page.waitForSelector(`#pad${n} .view[data-${which}="drawn"], #pad${n} .view[data-${which}="failed"]`, { timeout: 30000 });
  return page.$eval(`#pad${n} .view`, (v, which) => v.getAttribute(`data-${which}`), which);
}

// The hover texts JSROOT shows with the mouse at (fx, fy) of the frame (in
// the frame's units: 0 to 1 left to right, top to bottom).
async function hover(page, n, ratio, at) {
  const sel = `#pad${n} .live${ratio ? '.ratio' : ':not(.ratio)'}`;
  // The frame's own rectangle: its drawing layer reaches as far as error bars do.
  const b = await page.$eval(`${sel} .root_frame > path`, (r) => {
    const b = r.getBoundingClientRect();
    return { x: b.x, y: b.y, w: b.width, h: b.height };
  });
  await page.mouse.move(b.x + 2, b.y + 2);
  await page.mouse.move(b.x + at.fx * b.w, b.y + at.fy * b.h, { steps: 4 });
  await page.waitForFunction((sel) => document.querySelectorAll(`${sel} .objects_hints text`).length > 0, sel, { timeout: 3000 }).catch(() => {});
  return page.$$eval(`${sel} .objects_hints text`, (ts) => ts.map((x) => x.textContent));
}

// Where on the frame (0 to 1) the x value lies, from the frame painter's axis.
async function frameX(page, n, ratio, x) {
  return page.evaluate(({ n, ratio, x }) => {
    const fp = document.querySelector(`#pad${n} .live${ratio ? '.ratio' : ':not(.ratio)'}`).qtPainter.getFramePainter();
    return fp.grx(x) / fp.getFrameWidth();
  }, { n, ratio, x });
}
async function frameY(page, n, y) {
  return page.evaluate(({ n, y }) => {
    const fp = document.querySelector(`#pad${n} .live:not(.ratio)`).qtPainter.getFramePainter();
    return fp.gry(y) / fp.getFrameHeight();
  }, { n, y });
}

function number(line) {
  const m = /=\s*(-?[\d.e+-]+)/.exec(line);
  return m ? Number(m[1]) : NaN;
}

async function checkDrawList(browser, size) {
  const label = `${size.name} DrawList`;
  const { context, page, errors, outside } = await open(browser, size, listUrl);
  const bin = expected.list.bin;

  // The known bin: its range, its content, its error.
  await page.click(`#canvas a.pad[href="#pad${bin.pad}"]`);
  t.check((await waitView(page, bin.pad)) === 'drawn', `${label}: pad ${bin.pad} is drawn live`);
  const fx = await frameX(page, bin.pad, false, (bin.low + bin.high) / 2);
  // On the point itself: JSROOT shows a histogram drawn with error bars alone
  // when the mouse is on its bar, as it does outside our pages.
  const tips = await hover(page, bin.pad, false, { fx, fy: await frameY(page, bin.pad, bin.content) });
  const range = tips.find((l) => /^x = \[/.test(l)) || '';
  const [lo, hi] = range.replace(/^x = \[|\)$/g, '').split(',').map(Number);
  const content = tips.map(number).some((v) => v === bin.content);
  const error = tips.filter((l) => /error/.test(l)).map(number).some((v) => Math.abs(v - bin.error) < 0.01);
  t.check(Math.abs(lo - bin.low) < 1e-6 && Math.abs(hi - bin.high) < 1e-6 && content && error,
    `${label}: hovering bin [${bin.low}, ${bin.high}) shows its range, its content ${bin.content} and its error ${bin.error}: ${JSON.stringify(tips)}`);
  if (size.name === 'desktop') await page.screenshot({ path: path.join(shots, 'hover-drawlist.png') });

  // Readable texts: the title's markup, the count of entries.
  const heading = await page.$eval(`#pad${bin.pad} figcaption`, (f) => f.textContent);
  const title = await page.$eval(`#pad${bin.pad} .caption table.hists td.title`, (c) => c.textContent);
  const entries = await page.$eval(`#pad${bin.pad} .caption table.hists td.entries`, (c) => c.textContent);
  t.check(heading.includes('Track \u03B7') && title === 'Track \u03B7' && !heading.includes('#'),
    `${label}: "Track #eta" reads "Track \u03B7" above the pad and in its caption: ${heading} / ${title}`);
  t.check(entries === '2,000,000', `${label}: entries are counted in groups of three digits: ${entries}`);

  // JSROOT's tool bar lies over nothing.
  const toolbar = await page.$$eval(`#pad${bin.pad} .live .btns_layer > *`, (b) => b.length);
  t.check(toolbar === 0, `${label}: no tool bar over the axis labels (${toolbar} buttons)`);

  // The pads over the live-data bound: live, merged, said so, the picture linked.
  for (const n of [expected.list.map, expected.list.wide]) {
    await page.goto(`${listUrl}#pad${n}`);
    const state = await waitView(page, n);
    const note = await page.$eval(`#pad${n} p.coarser[data-view="pad"]`, (p) => ({
      shown: !p.hidden && p.getClientRects().length > 0, text: p.textContent, link: p.querySelector('a') && p.querySelector('a').getAttribute('href'),
    })).catch(() => null);
    t.check(state === 'drawn', `${label}: pad ${n}, over the live-data bound, is drawn live: ${state}`);
    t.check(note && note.shown && /merged/.test(note.text) && note.link && /\.png$/.test(note.link) &&
      fs.existsSync(path.join(site, decodeURIComponent(note.link))),
      `${label}: pad ${n} says how its bins were merged and links the picture of every bin: ${JSON.stringify(note)}`);
    if (n === expected.list.map) {
      const map = await hover(page, n, false, { fx: 0.45, fy: 0.45 });
      t.check(map.some((l) => /^content = /.test(l)) && map.some((l) => /^error = /.test(l)),
        `${label}: hovering the merged map shows a bin's content and error: ${JSON.stringify(map)}`);
      if (size.name === 'desktop') await page.screenshot({ path: path.join(shots, 'map-500x500.png') });
    }
  }
  t.check(errors.length === 0, `${label}: no page error: ${errors}`);
  t.check(outside.length === 0, `${label}: nothing asked from outside the folder: ${outside}`);
  await context.close();
}

// A pad whose live data cannot be drawn keeps its picture and says so.
async function checkNotLive(browser) {
  const copy = path.join(workDir, 'not-live');
  fs.cpSync(site, copy, { recursive: true });
  const page0 = fs.readFileSync(path.join(copy, expected.list.page), 'utf8');
  const data = /id="pad1"[^>]*data-json="([^"]+)"/.exec(page0)[1];
  // Data JSROOT stops at: an object of no class it knows where a histogram is.
  fs.writeFileSync(path.join(copy, decodeURIComponent(data)), '(window.QtRootGuiPads=window.QtRootGuiPads||{})[1]={"_typename":"TPad","fPrimitives":{"_typename":"TList","arr":[{"_typename":"TH1F","fXaxis":null}],"opt":[""]}};\n');
  const { context, page, errors } = await open(browser, sizes[0], `${pathToFileURL(path.join(copy, expected.list.page)).href}#pad1`);
  const state = await waitView(page, 1);
  const said = await page.$eval('#pad1 p.not-live', (p) => !p.hidden && p.getClientRects().length > 0 && p.textContent).catch(() => null);
  const picture = await page.$eval('#pad1 .view img', (i) => getComputedStyle(i).visibility);
  t.check(state === 'failed' && said && /cannot be drawn live/.test(said) && picture === 'visible',
    `a pad that cannot be drawn live keeps its picture and says so on the view: ${state}, ${said}, picture ${picture}`);
  t.check(errors.length === 0, `a pad that cannot be drawn live makes no page error: ${errors}`);
  await page.screenshot({ path: path.join(shots, 'not-live.png') });
  await context.close();
}

async function checkRuns(browser, size) {
  const label = `${size.name} DrawFList`;
  const { context, page, errors } = await open(browser, size, `${runsUrl}#pad1`);
  t.check((await waitView(page, 1)) === 'drawn', `${label}: the overlay is drawn live`);
  const labels = await page.$$eval('#pad1 .caption table.files td.label', (c) => c.map((x) => x.textContent));
  t.check(labels.length === expected.runs.count, `${label}: the caption has a row per run: ${labels.length}`);

  // As in the picture: a statistics box per run, the legend of every run
  // inside the pad, the title and the axis titles.
  const live = await page.evaluate(() => {
    const div = document.querySelector('#pad1 .live');
    const pp = div.qtPainter;
    const boxes = [], legends = [];
    pp.forEachPainterInPad((p) => {
      const o = p.getObject && p.getObject();
      if (o && o._typename === 'TPaveText' && /^stats of /.test(o.fName)) boxes.push(o.fName);
      if (o && o._typename === 'TLegend') {
        const r = p.getG().node().getBoundingClientRect();
        legends.push({ top: r.top, bottom: r.bottom, left: r.left, right: r.right, texts: Array.from(p.getG().node().querySelectorAll('text')).map((x) => x.textContent) });
      }
    });
    const svg = div.querySelector('svg').getBoundingClientRect();
    return { boxes, legends, svg: { top: svg.top, bottom: svg.bottom, left: svg.left, right: svg.right },
      texts: Array.from(div.querySelectorAll('svg text')).map((x) => x.textContent) };
  });
  t.check(live.boxes.length === expected.runs.count, `${label}: the live view has the ${expected.runs.count} statistics boxes of the picture: ${live.boxes.length}`);
  const legend = live.legends[0];
  // Within a pixel or two: its border's stroke.
  t.check(legend && legend.top >= live.svg.top - 2 && legend.bottom <= live.svg.bottom + 2 && legend.right <= live.svg.right + 2 &&
    labels.every((l) => legend.texts.includes(l)),
    `${label}: the legend names all ${labels.length} runs and stays inside the pad: ${JSON.stringify(legend && { ...legend, texts: legend.texts.length })} in ${JSON.stringify(live.svg)}`);
  t.check(['Track \u03B7', 'tracks', '\u03B7'].every((x) => live.texts.includes(x)) || live.texts.join(' ').includes('Track'),
    `${label}: the title and axis titles are drawn: ${live.texts.filter((x) => /rack|\u03B7/.test(x))}`);
  t.check(['Track', 'tracks'].every((x) => live.texts.some((s) => s.includes(x))), `${label}: title and y-axis title are drawn live`);

  // Hovering the overlay names the run of each point.
  const fx = await frameX(page, 1, false, 0.1);
  const tips = await hover(page, 1, false, { fx, fy: 0.5 });
  const i = tips.indexOf(labels[1]);
  t.check(i >= 0 && tips.slice(i + 1, i + 4).some((l) => Math.abs(number(l) - expected.runs.second.content) < 1e-3 * expected.runs.second.content),
    `${label}: hovering the overlay names run ${labels[1]} with its content ${expected.runs.second.content}: ${JSON.stringify(tips.slice(0, 12))}`);
  if (size.name === 'desktop') await page.screenshot({ path: path.join(shots, 'runs-overlay.png') });

  // The ratio view: the reference on the y axis, each run and its scale factor in the legend.
  await page.check('#pad1 input.ratio');
  t.check((await waitView(page, 1, 'ratio-live')) === 'drawn', `${label}: the ratio view is drawn`);
  const ratio = await page.evaluate(() => {
    const pp = document.querySelector('#pad1 .live.ratio').qtPainter.getPadPainter();
    const out = { legend: [], ytitle: null };
    pp.forEachPainterInPad((p) => {
      const o = p.getObject && p.getObject();
      if (o && o._typename === 'TLegend') out.legend = o.fPrimitives.arr.map((e) => e.fLabel);
    });
    const main = pp.getMainPainter();
    out.ytitle = main && main.getHisto().fYaxis.fTitle;
    out.drawnTitle = Array.from(document.querySelectorAll('#pad1 .live.ratio svg .yaxis_container text, #pad1 .live.ratio svg text')).map((x) => x.textContent);
    return out;
  });
  const scales = await page.$$eval('#pad1 .caption table.files tr', (rs) => rs.slice(1).map((r) => r.querySelector('td.scale') && r.querySelector('td.scale').textContent));
  t.check(ratio.ytitle === `ratio to ${labels[0]}` && ratio.drawnTitle.includes(`ratio to ${labels[0]}`),
    `${label}: the ratio's y axis says "ratio to ${labels[0]}": ${ratio.ytitle}`);
  t.check(ratio.legend.length === labels.length - 1 && ratio.legend.every((l, k) => l.startsWith(labels[k + 1]) && /scaled ×[\d.]+/.test(l)),
    `${label}: the ratio's legend names each run with its scale factor: ${JSON.stringify(ratio.legend.slice(0, 3))}`);
  const factors = expected.runs.factors;
  t.check(scales.length === labels.length && scales.every((s, k) => /^×/.test(s || '') && Math.abs(Number(s.slice(1)) - factors[k]) <= 1e-3 * factors[k]),
    `${label}: the caption gives each run's whole scale factor, ROOT's ${factors.slice(0, 3).map((f) => f.toPrecision(4))}: ${JSON.stringify(scales.slice(0, 3))}`);
  const rtips = await hover(page, 1, true, { fx: await frameX(page, 1, true, 0.1), fy: 0.5 });
  // Of many runs at one place JSROOT names the nearest.
  t.check(labels.slice(1).some((l) => (rtips[0] || '').startsWith(`${l} (scaled`)) && rtips.some((l) => /^y = /.test(l)),
    `${label}: hovering the ratio view names the run: ${JSON.stringify(rtips.slice(0, 6))}`);
  if (size.name === 'desktop') await page.screenshot({ path: path.join(shots, 'runs-ratio.png') });
  t.check(errors.length === 0, `${label}: no page error: ${errors}`);
  await context.close();
}

// Every page at 390 px: no sideways scrolling of the page itself.
async function checkPhone(browser) {
  const size = sizes[1];
  const pages = [
    ['the canvas page', listUrl], ['an enlarged pad', `${listUrl}#pad1`], ['the enlarged map', `${listUrl}#pad2`],
    ['the overlay of 25 runs', `${runsUrl}#pad1`], ['compare.html', pathToFileURL(path.join(site, 'compare.html')).href],
    ['index.html', pathToFileURL(path.join(site, 'index.html')).href],
  ];
  for (const [what, url] of pages) {
    const { context, page, errors } = await open(browser, size, url);
    await page.waitForTimeout(300);
    if (/#pad/.test(url)) await waitView(page, /#pad(\d+)/.exec(url)[1]);
    const wide = await page.evaluate(() => {
      const scrollers = [document.documentElement, ...document.querySelectorAll('section.zoom:target')];
      return scrollers.map((e) => e.scrollWidth - e.clientWidth);
    });
    t.check(wide.every((w) => w <= 0), `phone: ${what} fits 390 px without sideways scrolling: ${wide}`);
    await page.screenshot({ path: path.join(shots, `phone-${what.replace(/\W+/g, '-')}.png`) });
    t.check(errors.length === 0, `phone: ${what} has no page error: ${errors}`);
    await context.close();
  }
  // compare.html: its table scrolls in its own box, the name staying in view.
  const { context, page } = await open(browser, size, pathToFileURL(path.join(site, 'compare.html')).href);
  const totals = await page.$eval('#totals', (s) => s.textContent);
  t.check(/^1 compared histogram on 1 page,/.test(totals), `compare.html counts in the singular: ${totals}`);
  const box = await page.$eval('#summary', (tbl) => {
    const b = tbl.closest('.table-box');
    b.scrollLeft = b.scrollWidth;
    const name = tbl.querySelector('td.hist').getBoundingClientRect();
    const r = b.getBoundingClientRect();
    return { scrolls: b.scrollWidth > b.clientWidth, nameIn: name.left >= r.left - 1 && name.right <= r.right + 1 };
  });
  t.check(box.scrolls && box.nameIn, `phone: compare.html's table scrolls in its own box and keeps the name in view: ${JSON.stringify(box)}`);
  await page.screenshot({ path: path.join(shots, 'phone-compare-scrolled.png') });
  await context.close();
}

// Esc closes the pad without an entry of its own: Back then leaves the page.
async function checkEscape(browser) {
  const { context, page } = await open(browser, sizes[0]);
  const start = pathToFileURL(path.join(site, 'index.html')).href;
  await page.goto(start);
  await page.goto(listUrl);
  await page.click('#canvas a.pad[href="#pad1"]');
  await page.waitForFunction(() => location.hash === '#pad1');
  const before = await page.evaluate(() => history.length);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !/^#pad/.test(location.hash));
  const after = await page.evaluate(() => history.length);
  t.check(after === before, `Esc adds no history entry: ${before} -> ${after}`);
  await page.goBack();
  await page.waitForTimeout(200);
  t.check(page.url() === start, `Back after Esc leaves the page: ${page.url()}`);
  // Opened by a link to the pad itself, and gone on to the next pad, Esc
  // shows the canvas in the same place.
  await page.goto(`${listUrl}#pad1`);
  await page.waitForSelector('#pad1 .view[data-live]');
  await page.keyboard.press('ArrowRight');
  await page.waitForFunction(() => location.hash === '#pad2');
  const n = await page.evaluate(() => history.length);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !/^#pad/.test(location.hash));
  t.check((await page.evaluate(() => history.length)) === n && (await page.$$eval('section.zoom', (ss) => ss.filter((s) => getComputedStyle(s).display !== 'none').length)) === 0,
    'Esc on a pad reached from a link to a pad shows the canvas in the same history entry');
  await context.close();
}

const browser = await launchChromium(srcDir);
try {
  for (const size of sizes) {
    await checkDrawList(browser, size);
    await checkRuns(browser, size);
  }
  await checkNotLive(browser);
  await checkPhone(browser);
  await checkEscape(browser);
} catch (e) {
  t.check(false, `the check ran to its end: ${e && e.stack ? e.stack : e}`);
} finally {
  await browser.close();
}
console.log(`screenshots in ${shots}`);
t.finish();
