// Browser check of the live pads: an enlarged pad is drawn by JSROOT from its
// own JSON (the right histogram, its bins, zoomable on an axis), the keys and
// deep links lead from pad to pad and back, the captions show ROOT's own
// numbers, and with scripts off the static pictures remain. All from
// file://, with nothing fetched from outside the folder, also once copied.
//
//   node tests/browser/test_live_pads.mjs SOURCE_DIR WORK_DIR
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { Checks, launchChromium, openOffline, parseArgs, publishFixture } from './harness.mjs';

const { srcDir, workDir } = parseArgs('test_live_pads.mjs');
const t = new Checks('test_live_pads');
const site = publishFixture(srcDir, workDir, 'live_pads_fixture.C');
const shots = path.join(workDir, 'screenshots');
fs.mkdirSync(shots, { recursive: true });
const expected = JSON.parse(fs.readFileSync(path.join(site, 'expected.json'), 'utf8'));

// A caption number, printed with six significant digits, against ROOT's.
function near(text, want) {
  // Counts are grouped by three digits ("20,000").
  const got = Number(String(text).trim().split(/\s/)[0].replace(/,(?=\d{3}(\D|$))/g, ''));
  if (!Number.isFinite(got)) return false;
  return got === want || Math.abs(got - want) <= 6e-6 * Math.abs(want);
}
// A title as the caption shows it: ROOT's sub- and superscript marks drawn, not printed.
function readable(title) {
  return String(title).replace(/[_^]/g, '');
}
function nearList(text, wants) {
  const parts = String(text).split(';');
  return parts.length === wants.length && parts.every((p, i) => near(p, wants[i]));
}

async function openContext(browser, options = {}) {
  const { context, page, outside, errors } = await openOffline(browser, { viewport: { width: 1280, height: 1000 }, ...options });
  const broken = [];
  page.on('requestfailed', (r) => broken.push(r.url()));
  return { context, page, foreign: outside, broken, errors };
}

async function visibleZooms(page) {
  return page.$$eval('section.zoom', (ss) => ss.filter((s) => getComputedStyle(s).display !== 'none').map((s) => s.id));
}

async function waitDrawn(page, n) {
  await page.waitForSelector(`#pad${n} .view[data-live="drawn"]`, { timeout: 20000 });
}

// What JSROOT drew in pad n: the objects its painters hold, the main
// histogram's name and bins, and the frame's zoom on x.
async function liveState(page, n) {
  return page.evaluate((n) => {
    const live = document.querySelector(`#pad${n} .live`);
    const pp = live && live.qtPainter;
    if (!pp) return null;
    const objects = [];
    pp.forEachPainterInPad((p) => {
      const o = p.getObject && p.getObject();
      if (o && o._typename) objects.push({ type: o._typename, name: o.fName });
    });
    const main = pp.getMainPainter();
    const h = main && main.getHisto ? main.getHisto() : null;
    const fp = pp.getFramePainter();
    const texts = Array.from(live.querySelectorAll('svg text')).map((x) => x.textContent);
    return {
      objects,
      name: h && h.fName,
      nbinsx: h && h.fXaxis.fNbins,
      nbinsy: h && h.fYaxis.fNbins,
      zoom: fp ? [fp.zoom_xmin, fp.zoom_xmax] : null,
      svg: !!live.querySelector('svg'),
      texts,
    };
  }, n);
}

// Zooms the x axis as a user does: a drag along the axis below the frame.
async function dragZoomX(page, n) {
  const box = await page.$eval(`#pad${n} .live .root_frame .main_layer`, (r) => {
    const b = r.getBoundingClientRect();
    return { x: b.x, y: b.y, w: b.width, h: b.height };
  });
  const y = box.y + box.h + 8;
  await page.mouse.move(box.x + 0.3 * box.w, y);
  await page.mouse.down();
  await page.mouse.move(box.x + 0.45 * box.w, y, { steps: 5 });
  await page.mouse.move(box.x + 0.6 * box.w, y, { steps: 5 });
  await page.mouse.up();
}

async function captionRows(page, n, table) {
  return page.$$eval(`#pad${n} .caption table.${table} tr[data-hist], #pad${n} .caption table.${table} tr[data-fit]`, (rows) =>
    rows.map((r) => {
      const cell = (c) => {
        const el = r.querySelector(`td.${c}`);
        return el ? { text: el.textContent, low: el.classList.contains('low') } : null;
      };
      return {
        file: cell('file') && cell('file').text,
        name: cell('name') && cell('name').text,
        title: cell('title') && cell('title').text,
        of: cell('of') && cell('of').text,
        label: cell('label') && cell('label').text,
        entries: cell('entries') && cell('entries').text,
        mean: cell('mean') && cell('mean').text,
        rms: cell('rms') && cell('rms').text,
        prob: cell('prob') && cell('prob').text,
        chi2: cell('chi2') && cell('chi2').text,
        ks: cell('ks'),
        chi2p: cell('chi2p'),
        params: Array.from(r.querySelectorAll('ul.params li')).map((li) => ({
          name: li.querySelector('.par').textContent,
          value: li.querySelector('.value').textContent,
          error: li.querySelector('.error') && li.querySelector('.error').textContent,
          fixed: Boolean(li.querySelector('.fixed')),
        })),
      };
    }),
  );
}

// The caption of a pad against ROOT's numbers for the same objects.
async function checkCaption(page, label, pad) {
  const rows = await captionRows(page, pad.number, 'hists');
  const hists = pad.hists || pad.files.map((f) => f.hist);
  t.check(rows.length === hists.length, `${label} pad ${pad.number}: one caption row per histogram, got ${rows.length}`);
  const fits = await captionRows(page, pad.number, 'fits');
  let fitIndex = 0;
  hists.forEach((h, i) => {
    const r = rows[i] || {};
    // On a comparison pad every row says which file it belongs to, as the legend labels it.
    const file = pad.files ? pad.files[i].label : null;
    t.check(r.file === file, `${label} pad ${pad.number}: caption row ${i} of ${h.name} names its file ${file}, got ${r.file}`);
    t.check(
      r.name === h.name && r.title === readable(h.title) && near(r.entries, h.entries) && nearList(r.mean, h.mean) && nearList(r.rms, h.rms),
      `${label} pad ${pad.number}: caption of ${h.name} shows ROOT's name, title, entries, mean, RMS: ${JSON.stringify(r)} against ${JSON.stringify(h)}`,
    );
    for (const f of h.fits) {
      const row = fits[fitIndex++] || { params: [] };
      t.check(
        row.name === f.name && row.of === h.name && row.file === file && near(row.prob, f.prob) && near(row.chi2, f.chi2) &&
          row.chi2.includes(`/ ${f.ndf}`) &&
          row.params.length === f.params.length &&
          f.params.every((p, k) => {
            const r = row.params[k];
            // A fixed parameter shows no error, whatever the fitter stored.
            const spread = p.fixed ? r.fixed && r.error === null : !r.fixed && near(r.error, p.error);
            return r.name === p.name && near(r.value, p.value) && spread;
          }),
        `${label} pad ${pad.number}: fit ${f.name} of ${h.name} shows ROOT's parameters, errors and probability: ${JSON.stringify(row)} against ${JSON.stringify(f)}`,
      );
    }
  });
  t.check(!pad.fixedFit || fits.some((f) => f.params.some((p) => p.fixed)), `${label} pad ${pad.number}: a fixed parameter is shown as fixed`);
  t.check(fitIndex === fits.length, `${label} pad ${pad.number}: one row per fitted function, got ${fits.length} for ${fitIndex}`);
  if (!pad.files) return;
  const files = await captionRows(page, pad.number, 'files');
  t.check(files.length === pad.files.length, `${label} pad ${pad.number}: one comparison row per file`);
  pad.files.forEach((f, l) => {
    const r = files[l] || {};
    if (l === 0) {
      t.check(r.label === f.label && r.ks && r.ks.text === 'reference', `${label} pad ${pad.number}: first file is the reference: ${JSON.stringify(r)}`);
      return;
    }
    const flagged = (cell, p) => cell && cell.low === p < 0.01 && cell.text.includes('below 0.01') === p < 0.01;
    t.check(
      r.label === f.label && near(r.ks && r.ks.text, f.ks) && near(r.chi2p && r.chi2p.text, f.chi2) && flagged(r.ks, f.ks) &&
        flagged(r.chi2p, f.chi2),
      `${label} pad ${pad.number}: file ${f.label} against the first, ROOT's Kolmogorov ${f.ks} and chi2 ${f.chi2}, flagged below 0.01: ${JSON.stringify(r)}`,
    );
  });
}

async function checkLivePage(browser, root, label) {
  const { context, page, foreign, broken, errors } = await openContext(browser);
  const url = pathToFileURL(path.join(root, expected.live.page)).href;
  await page.goto(url);
  const pads = expected.live.pads;

  // The first pad: clicked, drawn by JSROOT over its picture, zoomed on x.
  await page.click('#canvas a.pad[href="#pad1"]');
  await waitDrawn(page, 1);
  let s = await liveState(page, 1);
  t.check(s && s.svg && s.name === pads[0].main.name && s.nbinsx === pads[0].main.nbinsx,
    `${label}: JSROOT drew ${pads[0].main.name} with ${pads[0].main.nbinsx} bins, got ${JSON.stringify(s && { name: s.name, nbinsx: s.nbinsx })}`);
  t.check(s && s.objects.some((o) => o.name === 'live_a_1') && s.objects.some((o) => o.type === 'TLegend'),
    `${label}: pad 1 holds the fit overlay and its legend as ROOT drew them: ${JSON.stringify(s && s.objects)}`);
  const pictureHidden = await page.$eval('#pad1 .view img', (img) => getComputedStyle(img).visibility === 'hidden');
  t.check(pictureHidden, `${label}: the live drawing takes the picture's place`);
  await dragZoomX(page, 1);
  await page.waitForFunction(() => {
    const fp = document.querySelector('#pad1 .live').qtPainter.getFramePainter();
    return fp.zoom_xmin !== fp.zoom_xmax;
  }, null, { timeout: 5000 }).catch(() => {});
  s = await liveState(page, 1);
  t.check(s && s.zoom && s.zoom[0] > -5 && s.zoom[1] < 5 && s.zoom[0] < s.zoom[1],
    `${label}: a drag along the x axis zooms it (x from -5 to 5), got ${JSON.stringify(s && s.zoom)}`);
  if (label === 'published') await page.screenshot({ path: path.join(shots, 'pad1-zoomed.png') });

  // Arrows go on to the next pad, which is drawn with its own histogram.
  await page.keyboard.press('ArrowRight');
  await page.waitForFunction(() => location.hash === '#pad2');
  await waitDrawn(page, 2);
  s = await liveState(page, 2);
  t.check(JSON.stringify(await visibleZooms(page)) === '["pad2"]', `${label}: ArrowRight opens pad 2 alone`);
  t.check(s && s.name === 'live_b' && s.nbinsx === 100 && s.nbinsy === 200,
    `${label}: JSROOT drew the 2-D live_b with 100 x 200 bins, got ${JSON.stringify(s && [s.name, s.nbinsx, s.nbinsy])}`);
  await page.keyboard.press('ArrowLeft');
  await page.waitForFunction(() => location.hash === '#pad1');
  t.check(JSON.stringify(await visibleZooms(page)) === '["pad1"]', `${label}: ArrowLeft goes back to pad 1`);

  // Esc comes back to the canvas.
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !/^#pad/.test(location.hash));
  t.check((await visibleZooms(page)).length === 0, `${label}: Esc shows the canvas again`);

  // A deep link opens its pad enlarged and drawn at once.
  await page.goto(`${url}#pad3`);
  await waitDrawn(page, 3);
  s = await liveState(page, 3);
  t.check(JSON.stringify(await visibleZooms(page)) === '["pad3"]' && s && s.name === 'live_c',
    `${label}: the link #pad3 opens pad 3 drawn with live_c, got ${s && s.name}`);
  // Markup in a title is text in the caption, never markup.
  t.check((await page.$$('#pad3 .caption b, #pad3 .caption script')).length === 0, `${label}: caption texts are escaped`);
  if (label === 'published') await page.screenshot({ path: path.join(shots, 'pad3.png') });

  for (const pad of pads) await checkCaption(page, label, pad);
  t.check(foreign.length === 0, `${label}: nothing asked from outside the folder: ${foreign}`);
  t.check(broken.length === 0, `${label}: every file the page uses is there: ${broken}`);
  t.check(errors.length === 0, `${label}: no script error: ${errors}`);
  await context.close();
}

// A comparison page: the hand-built one, and DrawFList's own.
async function checkComparisonPage(browser, what, label) {
  const { context, page, errors } = await openContext(browser);
  await page.goto(`${pathToFileURL(path.join(site, what.page)).href}#pad1`);
  await waitDrawn(page, 1);
  const s = await liveState(page, 1);
  const stack = s && s.objects.find((o) => o.type === 'THStack');
  t.check(stack && stack.name === what.pads[0].main.name, `${label}: JSROOT drew the pad's stack, got ${JSON.stringify(s && s.objects)}`);
  const labels = what.pads[0].files.map((f) => f.label);
  t.check(s && labels.every((l) => s.texts.includes(l)), `${label}: the drawn legend labels the files ${labels}`);
  await page.screenshot({ path: path.join(shots, `${label}.png`) });
  for (const pad of what.pads) await checkCaption(page, label, pad);
  t.check(errors.length === 0, `${label}: no script error: ${errors}`);
  await context.close();
}

// Scripts off: the same links show the static pictures and the captions.
async function checkWithoutScripts(browser) {
  const { context, page, broken } = await openContext(browser, { javaScriptEnabled: false });
  const url = pathToFileURL(path.join(site, expected.live.page)).href;
  await page.goto(url);
  await page.click('#canvas a.pad[href="#pad2"]');
  t.check(JSON.stringify(await visibleZooms(page)) === '["pad2"]', 'no scripts: a click opens pad 2');
  await page.goto(`${url}#pad1`);
  t.check(JSON.stringify(await visibleZooms(page)) === '["pad1"]', 'no scripts: the link #pad1 opens pad 1');
  const img = await page.$eval('#pad1 .view img', async (i) => {
    await i.decode().catch(() => {});
    const b = i.getBoundingClientRect();
    return { w: i.naturalWidth, shown: b.width, visible: getComputedStyle(i).visibility };
  });
  t.check(img.w === 900 && img.shown > 400 && img.visible === 'visible', `no scripts: pad 1's picture is shown, ${JSON.stringify(img)}`);
  t.check((await page.$$('.live')).length === 0, 'no scripts: nothing live is drawn');
  await checkCaption(page, 'no scripts', expected.live.pads[0]);
  await page.click('#pad1 a.back');
  t.check((await visibleZooms(page)).length === 0, 'no scripts: the back link shows the canvas');
  await page.screenshot({ path: path.join(shots, 'no-scripts-canvas.png') });
  t.check(broken.length === 0, `no scripts: every file the page uses is there: ${broken}`);
  await context.close();
}

const browser = await launchChromium(srcDir);
try {
  await checkLivePage(browser, site, 'published');
  await checkComparisonPage(browser, expected.cmp, 'comparison');
  await checkComparisonPage(browser, expected.real, 'DrawFList');
  await checkWithoutScripts(browser);
  // Copied elsewhere with the original moved away: still live.
  const copy = path.join(workDir, 'elsewhere', 'a copy');
  fs.cpSync(site, copy, { recursive: true });
  fs.renameSync(site, `${site}.moved`);
  try {
    await checkLivePage(browser, copy, 'copied');
  } finally {
    fs.renameSync(`${site}.moved`, site);
  }
} catch (e) {
  t.check(false, `the check ran to its end: ${e && e.stack ? e.stack : e}`);
} finally {
  await browser.close();
}
console.log(`screenshots in ${shots}`);
t.finish();
