// Browser check of a published canvas page: opened from file:// in headless
// Chromium, each pad's area shows that pad enlarged and the way back works,
// with nothing fetched from the network, also after the folder is copied.
//
//   node tests/browser/test_publisher.mjs SOURCE_DIR WORK_DIR
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { Checks, findChromium, loadPlaywright, parseArgs, runFixture } from './harness.mjs';

const { srcDir, workDir } = parseArgs('test_publisher.mjs');
const { chromium } = loadPlaywright(srcDir);
const t = new Checks('test_publisher');
const check = t.check.bind(t);

// The fixture's canvas: its pads in order, with the fill colour of each.
const CANVAS_NAME = 'pub_<b>&"\'$(x);|% #?';
const PADS = [
  { number: 1, hist: 'pub_0', title: '<i>shape</i> & "1"', rgb: [255, 0, 0] },
  { number: 2, hist: 'pub_1', title: '<i>shape</i> & "2"', rgb: [0, 255, 0] },
  { number: 3, hist: 'pub_2', title: '<i>shape</i> & "3"', rgb: [0, 0, 255] },
  { number: 4, hist: 'pub_3', title: '<i>shape</i> & "4"', rgb: [255, 0, 255] },
  { number: 5, hist: 'pub_4', title: '<i>shape</i> & "5"', rgb: [0, 255, 255] },
];
const WIDTH = 900;
const HEIGHT = 600;

// Publishes the fixture's canvas into `site` the way a user does.
function publish(site) {
  fs.rmSync(workDir, { recursive: true, force: true });
  runFixture(srcDir, site, 'publisher_fixture.C');
}

// Pixel counts of an image, in the page: the share of pixels close to each
// colour, inside an optional region given as fractions of the image.
async function colourShares(page, selector, colours, region = { left: 0, top: 0, width: 1, height: 1 }) {
  return page.evaluate(
    ({ selector, colours, region }) => {
      const img = document.querySelector(selector);
      const w = img.naturalWidth;
      const h = img.naturalHeight;
      const x0 = Math.round(region.left * w);
      const y0 = Math.round(region.top * h);
      const rw = Math.max(1, Math.round(region.width * w));
      const rh = Math.max(1, Math.round(region.height * h));
      const canvas = document.createElement('canvas');
      canvas.width = rw;
      canvas.height = rh;
      const ctx = canvas.getContext('2d');
      ctx.drawImage(img, x0, y0, rw, rh, 0, 0, rw, rh);
      const data = ctx.getImageData(0, 0, rw, rh).data;
      const counts = colours.map(() => 0);
      let nonWhite = 0;
      for (let i = 0; i < data.length; i += 4) {
        const [r, g, b] = [data[i], data[i + 1], data[i + 2]];
        if (r < 245 || g < 245 || b < 245) nonWhite++;
        colours.forEach((c, k) => {
          if (Math.abs(r - c[0]) < 12 && Math.abs(g - c[1]) < 12 && Math.abs(b - c[2]) < 12) counts[k]++;
        });
      }
      const n = rw * rh;
      return { shares: counts.map((c) => c / n), nonWhite: nonWhite / n };
    },
    { selector, colours, region },
  );
}

async function imageState(page, selector) {
  return page.evaluate(async (selector) => {
    const img = document.querySelector(selector);
    if (!img) return null;
    if (!img.complete) await new Promise((r) => img.addEventListener('load', r, { once: true }));
    try {
      await img.decode();
    } catch (e) {
      /* a broken image is reported by its natural size */
    }
    const box = img.getBoundingClientRect();
    return {
      src: img.getAttribute('src'),
      naturalWidth: img.naturalWidth,
      naturalHeight: img.naturalHeight,
      shownWidth: box.width,
      shownHeight: box.height,
      visible: box.width > 0 && box.height > 0 && getComputedStyle(img).visibility !== 'hidden',
    };
  }, selector);
}

async function visibleZooms(page) {
  return page.$$eval('section.zoom', (sections) =>
    sections.filter((s) => getComputedStyle(s).display !== 'none').map((s) => s.id),
  );
}

// All checks on one copy of the site; `label` tells them apart in messages.
async function checkSite(browser, pagePath, label, screenshots) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  const page = await context.newPage();
  const foreign = [];
  const broken = [];
  page.on('request', (r) => {
    if (!r.url().startsWith('file:')) foreign.push(r.url());
  });
  page.on('requestfailed', (r) => broken.push(r.url()));
  page.on('response', (r) => {
    if (r.status() >= 400) broken.push(r.url());
  });
  await context.route(/^(?!file:)/, (route) => route.abort());

  const url = pathToFileURL(pagePath).href;
  await page.goto(url);
  await page.waitForLoadState('load');

  // The page shows the names as they are: escaped, never taken as markup.
  const h1 = await page.textContent('h1');
  check(h1 && h1.startsWith(CANVAS_NAME), `${label}: heading shows the canvas name, got ${JSON.stringify(h1)}`);
  check((await page.$$('b, i')).length === 0, `${label}: names and titles are not taken as markup`);
  const scripts = await page.$$eval('script[src]', (ss) => ss.map((s) => s.getAttribute('src')));
  check(
    JSON.stringify(scripts) === '["jsroot/jsroot.min.js"]',
    `${label}: the page's one script file is the renderer beside it, got ${JSON.stringify(scripts)}`,
  );

  const canvasImg = await imageState(page, '#canvas .picture img');
  check(
    canvasImg && canvasImg.naturalWidth === WIDTH && canvasImg.naturalHeight === HEIGHT,
    `${label}: canvas picture loaded at ${WIDTH} x ${HEIGHT}, got ${JSON.stringify(canvasImg)}`,
  );
  const areas = await page.$$eval('#canvas a.pad', (as) => as.map((a) => a.getAttribute('href')));
  check(
    JSON.stringify(areas) === JSON.stringify(PADS.map((p) => `#pad${p.number}`)),
    `${label}: one area per pad with content, got ${JSON.stringify(areas)}`,
  );
  check((await visibleZooms(page)).length === 0, `${label}: no zoom view before a click`);
  if (screenshots) await page.screenshot({ path: path.join(screenshots, 'page.png'), fullPage: true });

  const colours = PADS.map((p) => p.rgb);
  for (const pad of PADS) {
    const area = `#canvas a.pad[href="#pad${pad.number}"]`;
    // The area lies over that pad of the canvas picture: its colour is there.
    const place = await page.$eval(area, (a) => {
      const s = a.style;
      return {
        left: parseFloat(s.left) / 100,
        top: parseFloat(s.top) / 100,
        width: parseFloat(s.width) / 100,
        height: parseFloat(s.height) / 100,
      };
    });
    const under = await colourShares(page, '#canvas .picture img', colours, place);
    const k = pad.number - 1;
    check(
      under.shares[k] > 0.01 && under.shares.every((s, j) => j === k || s < 0.001),
      `${label}: area of pad ${pad.number} covers that pad of the canvas picture (${under.shares.map((s) => s.toFixed(3))})`,
    );

    await page.click(area);
    await page.waitForFunction((n) => location.hash === `#pad${n}`, pad.number);
    const shown = await visibleZooms(page);
    check(JSON.stringify(shown) === JSON.stringify([`pad${pad.number}`]), `${label}: pad ${pad.number} alone shown, got ${shown}`);
    const zoomImg = await imageState(page, `#pad${pad.number} img`);
    check(
      zoomImg && zoomImg.naturalWidth === WIDTH && zoomImg.naturalHeight === HEIGHT,
      `${label}: pad ${pad.number} picture loaded at ${WIDTH} x ${HEIGHT}, got ${JSON.stringify(zoomImg)}`,
    );
    // The view holds the picture, and JSROOT's drawing over it once done.
    const areaBox = await page.$eval(area, (a) => a.getBoundingClientRect().width);
    const viewBox = await page.$eval(`#pad${pad.number} .view`, (v) => v.getBoundingClientRect().width);
    check(
      zoomImg && zoomImg.shownWidth === viewBox && viewBox > 2 * areaBox,
      `${label}: pad ${pad.number} shown enlarged (${viewBox} px against ${areaBox} px)`,
    );
    const inZoom = await colourShares(page, `#pad${pad.number} img`, colours);
    check(
      inZoom.shares[k] > 0.02 && inZoom.shares.every((s, j) => j === k || s < 0.001) && inZoom.nonWhite > 0.05,
      `${label}: enlarged picture shows pad ${pad.number} and no other (${inZoom.shares.map((s) => s.toFixed(3))}, ` +
        `non-white ${inZoom.nonWhite.toFixed(3)})`,
    );
    const caption = await page.textContent(`#pad${pad.number} figcaption`);
    check(
      caption.includes(pad.hist) && caption.includes(pad.title),
      `${label}: caption of pad ${pad.number} names its histogram, got ${JSON.stringify(caption)}`,
    );
    if (screenshots && pad.number === 4) await page.screenshot({ path: path.join(screenshots, 'pad4.png') });

    // The way back: the page's own link, and for the last pad the browser's.
    if (pad.number < PADS.length) {
      await page.click(`#pad${pad.number} a.back`);
    } else {
      await page.goBack();
    }
    await page.waitForFunction(() => !/^#pad/.test(location.hash));
    check((await visibleZooms(page)).length === 0, `${label}: back from pad ${pad.number} shows the canvas again`);
    const again = await imageState(page, '#canvas .picture img');
    check(again && again.visible, `${label}: canvas picture visible after going back from pad ${pad.number}`);
  }

  // A deep link opens the pad at once.
  await page.goto(`${url}#pad2`);
  check(JSON.stringify(await visibleZooms(page)) === '["pad2"]', `${label}: a link to #pad2 opens pad 2`);

  check(foreign.length === 0, `${label}: nothing asked from outside the folder: ${foreign}`);
  check(broken.length === 0, `${label}: every file the page uses is there: ${broken}`);
  await context.close();
}

async function main() {
  const site = path.join(workDir, 'site');
  const screenshots = path.join(workDir, 'screenshots');
  publish(site);
  fs.mkdirSync(screenshots, { recursive: true });

  const pages = fs.readdirSync(site).filter((f) => f.endsWith('.html') && f !== 'index.html');
  if (!check(pages.length === 1, `one page published, got ${JSON.stringify(pages)}`)) return;

  const executablePath = findChromium();
  if (!check(executablePath, 'chromium found on PATH')) return;
  // File pages may read each other's pixels only with this switch; it lets
  // the check look inside the pictures.
  const browser = await chromium.launch({ executablePath, args: ['--allow-file-access-from-files'] });
  try {
    await checkSite(browser, path.join(site, pages[0]), 'published', screenshots);

    // Copied elsewhere, with the original moved away, the page still works.
    const copy = path.join(workDir, 'elsewhere', 'copied site');
    fs.cpSync(site, copy, { recursive: true });
    const moved = `${site}.moved`;
    fs.renameSync(site, moved);
    try {
      await checkSite(browser, path.join(copy, pages[0]), 'copied', null);
    } finally {
      fs.renameSync(moved, site);
    }
  } finally {
    await browser.close();
  }
  console.log(`screenshots in ${screenshots}`);
}

try {
  await main();
} catch (e) {
  check(false, `the check ran to its end: ${e && e.stack ? e.stack : e}`);
}
t.finish();
