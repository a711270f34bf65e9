// Browser check of the enlarged view of a DrawFList page, at a desktop size
// (1280 x 800) and a phone's (390 x 844), opened by a click on the canvas as
// a user does (the mouse stays where the pad's link was): nothing of the
// canvas lies over the view or takes its mouse events, a drag started
// on the drawing zooms it and one started on a box moves the box, every caption row names its file, no
// number or word is cut at a line's end, the ratio view's y range is not set
// by a tail bin and a line marks 1, and a map too large to draw live quickly
// is drawn with merged bins and says so. From file://, nothing from outside.
//
//   node tests/browser/test_enlarged_view.mjs SOURCE_DIR WORK_DIR
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { Checks, launchChromium, openOffline, parseArgs, publishFixture } from './harness.mjs';

const { srcDir, workDir } = parseArgs('test_enlarged_view.mjs');
const t = new Checks('test_enlarged_view');
const site = publishFixture(srcDir, workDir, 'enlarged_view_fixture.C');
const shots = path.join(workDir, 'screenshots');
fs.mkdirSync(shots, { recursive: true });
const expected = JSON.parse(fs.readFileSync(path.join(site, 'expected.json'), 'utf8'));
const peak = expected.pads.ev_peak;
const map = expected.pads.ev_map;
const url = pathToFileURL(path.join(site, expected.page)).href;

async function open(browser, size) {
  const { context, page, outside, errors } = await openOffline(browser, { viewport: { width: size.w, height: size.h } });
  await page.goto(url);
  return { context, page, outside, errors };
}

// Opens pad n by a click on its link in the canvas picture; the mouse stays there.
async function clickPad(page, n, view = 'live') {
  const box = await page.locator(`#canvas a.pad[href="#pad${n}"]`).boundingBox();
  const at = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  await page.mouse.click(at.x, at.y);
  await page.waitForSelector(`#pad${n} .view[data-${view}="drawn"]`, { timeout: 30000 });
  return at;
}

// The frame of pad n's live drawing, in page coordinates.
async function frameBox(page, n) {
  return page.$eval(`#pad${n} .live:not(.ratio) .root_frame .main_layer`, (r) => {
    const b = r.getBoundingClientRect();
    return { x: b.x, y: b.y, w: b.width, h: b.height };
  });
}

async function zoomOf(page, n) {
  return page.evaluate((n) => {
    const fp = document.querySelector(`#pad${n} .live:not(.ratio)`).qtPainter.getFramePainter();
    return { x: [fp.zoom_xmin, fp.zoom_xmax], y: [fp.zoom_ymin, fp.zoom_ymax] };
  }, n);
}

// Words of the view's texts cut over two lines: each word of every text
// node as a range, which then has a box on each line it lies on.
async function cutWords(page, n) {
  return page.evaluate((n) => {
    const cut = [];
    const roots = document.querySelectorAll(`#pad${n} figcaption, #pad${n} .caption, #pad${n} p.coarser`);
    for (const root of roots) {
      const walk = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
      for (let node = walk.nextNode(); node; node = walk.nextNode()) {
        for (const m of node.data.matchAll(/\S+/g)) {
          const r = document.createRange();
          r.setStart(node, m.index);
          r.setEnd(node, m.index + m[0].length);
          const lines = new Set(Array.from(r.getClientRects()).filter((b) => b.width > 0).map((b) => Math.round(b.top)));
          if (lines.size > 1) cut.push(m[0]);
        }
      }
    }
    return cut;
  }, n);
}

async function checkSize(browser, size) {
  const { context, page, outside, errors } = await open(browser, size);
  const label = size.name;
  const n = peak.number;

  // Opened by a click: the mouse rests where the pad's link is.
  const mouse = await clickPad(page, n);
  const frame = await frameBox(page, n);
  const points = [mouse];
  for (const fx of [0.1, 0.5, 0.9]) for (const fy of [0.1, 0.5, 0.9]) points.push({ x: frame.x + fx * frame.w, y: frame.y + fy * frame.h });
  const onTop = await page.evaluate(({ points, n }) => points.map((p) => {
    const e = document.elementFromPoint(p.x, p.y);
    return { inView: !!(e && e.closest(`#pad${n}`)), canvas: !!(e && e.closest('#canvas')), tip: getComputedStyle(document.querySelector(`#canvas a.pad[href="#pad${n}"] .tip`)).display };
  }), { points, n });
  t.check(onTop.every((p) => p.inView && !p.canvas), `${label}: the enlarged view is on top everywhere, also where its link was: ${JSON.stringify(onTop)}`);
  await page.screenshot({ path: path.join(shots, `${label}-opened.png`) });

  // A drag started on the drawing, the clicked link's place among them, zooms at once;
  // one started on a box over the frame (statistics, legend) moves the box instead.
  const inFrame = [mouse, ...points.slice(1)].filter((p) => p.x >= frame.x && p.x <= frame.x + frame.w && p.y >= frame.y && p.y <= frame.y + frame.h);
  const onBox = await page.evaluate(({ inFrame, n }) => inFrame.map((p) => {
    const e = document.elementFromPoint(p.x, p.y);
    const box = e && e.closest(`#pad${n} .live:not(.ratio) .primitives_layer > g:not(.root_frame)`);
    return box ? Array.from(box.parentNode.children).indexOf(box) : -1;
  }), { inFrame, n });
  const starts = inFrame.filter((p, i) => onBox[i] < 0);
  const boxStarts = inFrame.filter((p, i) => onBox[i] >= 0);
  t.check(starts.length >= 5 && boxStarts.length >= 1, `${label}: drags start at ${starts.length} points of the frame and ${boxStarts.length} of its boxes`);
  for (const p of starts) {
    await page.evaluate((n) => document.querySelector(`#pad${n} .live:not(.ratio)`).qtPainter.getFramePainter().unzoom(), n);
    const before = await zoomOf(page, n);
    // Towards the frame's middle, a quarter of it on each axis.
    const dx = (p.x < frame.x + frame.w / 2 ? 1 : -1) * 0.25 * frame.w;
    const dy = (p.y < frame.y + frame.h / 2 ? 1 : -1) * 0.25 * frame.h;
    await page.mouse.move(p.x, p.y);
    await page.mouse.down();
    await page.mouse.move(p.x + dx / 2, p.y + dy / 2, { steps: 4 });
    await page.mouse.move(p.x + dx, p.y + dy, { steps: 4 });
    await page.mouse.up();
    await page.waitForFunction(({ n, before }) => {
      const fp = document.querySelector(`#pad${n} .live:not(.ratio)`).qtPainter.getFramePainter();
      return fp.zoom_xmin !== before.x[0] || fp.zoom_xmax !== before.x[1];
    }, { n, before }, { timeout: 3000 }).catch(() => {});
    const after = await zoomOf(page, n);
    t.check(after.x[0] < after.x[1] && (after.x[0] !== before.x[0] || after.x[1] !== before.x[1]),
      `${label}: a drag from (${Math.round(p.x)}, ${Math.round(p.y)}) zooms the drawing: ${JSON.stringify(before)} -> ${JSON.stringify(after)}`);
  }
  await page.evaluate((n) => document.querySelector(`#pad${n} .live:not(.ratio)`).qtPainter.getFramePainter().unzoom(), n);
  {
    const p = boxStarts[0];
    const to = { x: p.x - 0.2 * frame.w, y: p.y + 0.1 * frame.h };
    // The box under a point, by its place in the pad and its rectangle; null where none is.
    const boxAt = (q) => page.evaluate(({ q, n }) => {
      const e = document.elementFromPoint(q.x, q.y);
      const g = e && e.closest(`#pad${n} .live:not(.ratio) .primitives_layer > g:not(.root_frame)`);
      if (!g) return null;
      const b = g.getBoundingClientRect();
      return { index: Array.from(g.parentNode.children).indexOf(g), x: Math.round(b.x), y: Math.round(b.y) };
    }, { q, n });
    const before = await boxAt(p);
    await page.mouse.move(p.x, p.y);
    await page.mouse.down();
    await page.mouse.move((p.x + to.x) / 2, (p.y + to.y) / 2, { steps: 6 });
    await page.mouse.move(to.x, to.y, { steps: 6 });
    await page.mouse.up();
    await page.waitForTimeout(300);
    const moved = await boxAt(to);
    const zoom = await zoomOf(page, n);
    const atNew = moved && before && moved.index === before.index && moved.x < before.x;
    t.check(before && atNew && zoom.x[0] === zoom.x[1],
      `${label}: a drag that starts on a box moves it where the mouse goes, without zooming: ${JSON.stringify(before)} -> ${JSON.stringify(moved)}, zoom ${JSON.stringify(zoom)}`);
  }
  await page.screenshot({ path: path.join(shots, `${label}-zoomed.png`) });

  // Every caption row names its file, as the legend does.
  const rows = await page.evaluate((n) => ['hists', 'fits', 'files'].map((tbl) =>
    Array.from(document.querySelectorAll(`#pad${n} .caption table.${tbl} tr[data-hist], #pad${n} .caption table.${tbl} tr[data-fit]`))
      .map((r) => (r.querySelector('td.file') || r.querySelector('td.label') || {}).textContent)), n);
  t.check(new Set(peak.labels).size === 3, `${label}: the three runs have labels of their own: ${peak.labels}`);
  for (const [i, tbl] of ['histogram', 'fit', 'file'].entries())
    t.check(JSON.stringify(rows[i]) === JSON.stringify(peak.labels), `${label}: the ${tbl} rows name their files ${peak.labels}: ${rows[i]}`);
  const cut = await cutWords(page, n);
  t.check(cut.length === 0, `${label}: no number or word is cut at a line's end: ${cut}`);

  // The ratio view: a y range the tail bin does not set, a line at 1.
  await page.check(`#pad${n} input.ratio`);
  await page.waitForSelector(`#pad${n} .view[data-ratio-live="drawn"]`, { timeout: 30000 });
  const ratio = await page.evaluate((n) => {
    const pp = document.querySelector(`#pad${n} .live.ratio`).qtPainter.getPadPainter();
    const fp = pp.getFramePainter();
    const lines = [];
    pp.forEachPainterInPad((p) => {
      const o = p.getObject && p.getObject();
      if (o && o._typename === 'TLine') lines.push([o.fY1, o.fY2, !!p.getG() && p.getG().node().getBBox().width]);
    });
    return { ymin: fp.scale_ymin, ymax: fp.scale_ymax, lines };
  }, n);
  t.check(ratio.ymin < 1 && ratio.ymax > 1 && ratio.ymax < 2 && peak.topRatio > 20,
    `${label}: the ratio's y range holds 1 and not the tail bin's ${peak.topRatio}: ${ratio.ymin} to ${ratio.ymax}`);
  t.check(ratio.lines.length === 1 && ratio.lines[0][0] === 1 && ratio.lines[0][1] === 1 && ratio.lines[0][2] > 0.5 * frame.w,
    `${label}: a line at 1 across the ratio view: ${JSON.stringify(ratio.lines)}`);
  await page.screenshot({ path: path.join(shots, `${label}-ratio.png`) });
  t.check((await cutWords(page, n)).length === 0, `${label}: nothing is cut in the ratio view's captions`);

  // The large map: drawn live with merged bins, saying so; its data stays below the bound.
  await page.goto(`${url}#canvas`);
  await clickPad(page, map.number);
  const m = await page.evaluate((n) => {
    // The stack's histograms: its axis histogram keeps the axes whole.
    let h = null;
    document.querySelector(`#pad${n} .live`).qtPainter.forEachPainterInPad((p) => {
      const o = p.getObject && p.getObject();
      if (o && o._typename === 'THStack') h = o.fHists.arr[0];
    });
    // The merged copies keep their statistics boxes, lines and all, as the picture shows them.
    const boxes = [];
    document.querySelector(`#pad${n} .live`).qtPainter.forEachPainterInPad((p) => {
      const o = p.getObject && p.getObject();
      if (o && o._typename === 'TPaveText' && /^stats of /.test(o.fName)) boxes.push(o.fLines.arr.length);
    });
    const note = document.querySelector(`#pad${n} p.coarser[data-view="pad"]`);
    return { boxes, bins: h && [h.fXaxis.fNbins, h.fYaxis.fNbins], note: note && !note.hidden && note.getClientRects().length > 0 && note.textContent,
      data: document.getElementById(`pad${n}`).getAttribute('data-json') };
  }, map.number);
  const bytes = fs.statSync(path.join(site, decodeURIComponent(m.data))).size;
  t.check(m.bins && m.bins[0] * m.bins[1] <= 1000 * 1000 / 4 && bytes <= 2000000,
    `${label}: the 1000 x 1000 map is drawn live from ${bytes} bytes with ${m.bins} bins`);
  t.check(m.boxes.length === map.labels.length && m.boxes.every((l) => l > 1),
    `${label}: the merged map's live view has the ${map.labels.length} statistics boxes of its picture, with their lines: ${JSON.stringify(m.boxes)}`);
  t.check(m.note && m.note.includes('merged') && m.note.includes("1000 x 1000") && m.note.includes('the picture shows every bin'),
    `${label}: the live map says its bins are merged: ${m.note}`);
  await page.screenshot({ path: path.join(shots, `${label}-map.png`) });
  await page.check(`#pad${map.number} input.ratio`);
  await page.waitForSelector(`#pad${map.number} .view[data-ratio-live="drawn"]`, { timeout: 30000 });
  const notes = await page.$$eval(`#pad${map.number} p.coarser`, (ps) => ps.map((p) => [p.dataset.view, !p.hidden]));
  t.check(JSON.stringify(notes) === '[["pad",false],["ratio",true]]', `${label}: the ratio view says so of its own merged bins: ${JSON.stringify(notes)}`);
  t.check((await cutWords(page, map.number)).length === 0, `${label}: nothing of the map's captions is cut`);

  t.check(outside.length === 0, `${label}: nothing asked from outside the folder: ${outside}`);
  t.check(errors.length === 0, `${label}: no script error: ${errors}`);
  await context.close();
}

const browser = await launchChromium(srcDir);
try {
  for (const size of [{ name: 'desktop', w: 1280, h: 800 }, { name: 'phone', w: 390, h: 844 }]) await checkSize(browser, size);
} catch (e) {
  t.check(false, `the check ran to its end: ${e && e.stack ? e.stack : e}`);
} finally {
  await browser.close();
}
console.log(`screenshots in ${shots}`);
t.finish();
