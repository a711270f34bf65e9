// Browser check that a published page needs nothing outside its folder: every
// request a page makes while each of its pads is opened and drawn live is
// recorded, over pads whose titles carry TeX with "\", $...$, \(...\) and
// ROOT's "#" syntax; any request outside the page's folder fails the check
// (JSROOT would fetch MathJax from beside the folder, then from a CDN).
//
//   node tests/browser/test_outside_requests.mjs SOURCE_DIR WORK_DIR
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { Checks, launchChromium, openOffline, parseArgs, publishFixture } from './harness.mjs';

const { srcDir, workDir } = parseArgs('test_outside_requests.mjs');
const t = new Checks('test_outside_requests');
const site = publishFixture(srcDir, workDir, 'latex_titles_fixture.C');

const browser = await launchChromium(srcDir, ['--no-sandbox']);
try {
  // Nothing may leave the machine even if asked for: the network is cut.
  const { page, requests, errors } = await openOffline(browser, { viewport: { width: 1280, height: 1000 } });
  const inside = pathToFileURL(site).href + '/';
  await page.goto(pathToFileURL(path.join(site, 'tex_.html')).href);
  const pads = await page.$$eval('section.zoom', (ss) => ss.map((s) => s.getAttribute('data-pad')));
  t.check(pads.length === 5, `five pads on the page, got ${pads.length}`);
  const texts = {};
  for (const n of pads) {
    await page.evaluate((n) => { location.hash = '#pad' + n; }, n);
    let state = null;
    try {
      await page.waitForSelector(`#pad${n} .view[data-live="drawn"], #pad${n} .view[data-live="failed"]`, { timeout: 20000 });
      state = await page.$eval(`#pad${n} .view`, (v) => v.getAttribute('data-live'));
    } catch (e) {
      state = await page.$eval(`#pad${n} .view`, (v) => v.getAttribute('data-live'));
    }
    t.check(state === 'drawn', `pad ${n} drawn live, its state is ${state}`);
    // Let any text drawing that would load a script start its request.
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(workDir, `pad${n}.png`) });
    texts[n] = await page.$$eval(`#pad${n} .live svg text`, (ts) => ts.map((x) => x.textContent).join(' '));
  }
  const outside = requests.filter((u) => !u.startsWith(inside));
  t.check(outside.length === 0, `requests outside the page's folder: ${outside.join(', ')}`);
  t.check(!requests.some((u) => /mathjax/i.test(u)), 'no request for MathJax');
  t.check(errors.length === 0, `page errors: ${errors.join('; ')}`);
  // Every title is drawn; ROOT's "#" syntax still gives its symbols.
  // A text with a backslash shows as ROOT's own picture does: \sigma is a sigma.
  t.check(/width/.test(texts[pads[0]]) && /\u03c3/.test(texts[pads[0]]) && !/\\sigma/.test(texts[pads[0]]),
    `the backslash title drawn: ${texts[pads[0]]}`);
  t.check(/E = mc|E=mc|mc/.test(texts[pads[1]]), `the $...$ title drawn: ${texts[pads[1]]}`);
  t.check(/x/.test(texts[pads[2]]) && /\u03b1/.test(texts[pads[2]]) && !/\\\(/.test(texts[pads[2]]),
    `the \\(...\\) title drawn: ${texts[pads[2]]}`);
  t.check(/\u03c3/.test(texts[pads[3]]) && /\u03bcm/.test(texts[pads[3]]) && !/#sigma/.test(texts[pads[3]]),
    `ROOT's # syntax drawn as symbols: ${texts[pads[3]]}`);
  t.check(/set/.test(texts[pads[4]]), `a title with other backslashes drawn: ${texts[pads[4]]}`);
} finally {
  await browser.close();
}
t.finish();
