// Browser timings of the published pages in Chromium (node, playwright-core,
// Debian's chromium), from file://:
//   - compare.html of 10,000 compared histograms, DrawFList's and the
//     command's (the same page, from their own rows): time until it is usable
//     (first rows shown, filter box live), a filter keystroke answered (the
//     rows of the new filter painted), the filter cleared;
//   - a DrawFList pad of two 2000 x 2000 maps: time until its live drawing
//     is done, and the size of its live data against the whole pad's.
// Run by scripts/bench.sh in bench-out/bench_pages/:
//   node bench/bench_pages.mjs SOURCE_DIR WORK_DIR
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { findChromium, loadPlaywright } from '../tests/browser/harness.mjs';

const [srcDir, workDir] = process.argv.slice(2).map((p) => path.resolve(p));
execFileSync(path.join(srcDir, 'scripts/root'),
  ['-l', '-b', '-q', '-e', `.L ${srcDir}/macros/DrawList.C+`, path.join(srcDir, 'bench/pages_fixture.C')],
  { cwd: workDir, stdio: ['ignore', 'inherit', 'inherit'] });
execFileSync(path.join(srcDir, 'scripts/root'),
  ['-l', '-b', '-q', '-e', `.L ${srcDir}/macros/DrawList.C+`, '-e', `.L ${srcDir}/macros/CompareRuns.C+`,
    path.join(srcDir, 'bench/run_summary_fixture.C')],
  { cwd: workDir, stdio: ['ignore', 'inherit', 'inherit'] });

function result(what, value, unit, target, met) {
  console.log(`RESULT|${what}|${value}${unit}|${target}|${met ? 1 : 0}`);
}

const { chromium } = loadPlaywright(srcDir);
const browser = await chromium.launch({ executablePath: findChromium(), args: ['--disable-gpu', '--no-first-run'] });
try {
  // DrawFList's summary, then the command's: the same page and script.
  for (const [folder, who] of [['summary', ''], ['run-summary', "the command's "]]) {
    const loads = [], keys = [], clears = [];
    for (let repeat = 0; repeat < 3; ++repeat) {
      const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
      await context.route(/^(?!file:)/, (route) => route.abort());
      // The moment the first rows and the filter box are there, once painted.
      await context.addInitScript(() => {
        new MutationObserver((_, observer) => {
          const controls = document.querySelector('.controls');
          if (document.querySelector('#summary tbody.hist') && controls && !controls.hidden) {
            observer.disconnect();
            requestAnimationFrame(() => setTimeout(() => { window.usableAt = performance.now(); }, 0));
          }
        }).observe(document, { childList: true, subtree: true, attributes: true });
      });
      const page = await context.newPage();
      await page.goto(pathToFileURL(path.join(workDir, folder, 'compare.html')).href);
      await page.waitForFunction(() => window.usableAt !== undefined, null, { timeout: 60000 });
      loads.push(await page.evaluate(() => window.usableAt));
      // Typing a name letter by letter, then clearing the box: each time until
      // the rows it asks for are painted.
      const answer = (text) => page.evaluate(async (text) => {
        const box = document.getElementById('filter');
        const start = performance.now();
        box.value = text;
        box.dispatchEvent(new Event('input', { bubbles: true }));
        await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
        return performance.now() - start;
      }, text);
      const typed = 'InnerRcSigmaSqWidth_3';
      for (let i = 1; i <= typed.length; ++i) keys.push(await answer(typed.slice(0, i)));
      clears.push(await answer(''));
      const shown = await page.textContent('#shown');
      if (shown !== 'showing 10000 of 10000') throw new Error(`the cleared filter shows ${shown}`);
      await context.close();
    }
    const sorted = (v) => v.slice().sort((a, b) => a - b);
    const load = sorted(loads)[1];
    const key = sorted(keys)[Math.floor(0.95 * keys.length)];
    const clear = sorted(clears)[1];
    const size = fs.statSync(path.join(workDir, folder, 'compare.html')).size / 1e6;
    result(`${who}compare.html of 10,000 rows (${size.toFixed(1)} MB) usable in Chromium, median of 3`, load.toFixed(0), ' ms', '<= 1500 ms', load <= 1500);
    result(`${who}compare.html of 10,000 rows: a filter keystroke answered, 95th percentile`, key.toFixed(0), ' ms', '<= 100 ms', key <= 100);
    result(`${who}compare.html of 10,000 rows: the filter cleared, median of 3`, clear.toFixed(0), ' ms', '<= 200 ms', clear <= 200);
  }

  // The large map, drawn live from its coarser data.
  const mapPage = fs.readdirSync(path.join(workDir, 'map')).find((f) => f.startsWith('bigmap') && f.endsWith('.html'));
  const draws = [];
  let data = '';
  for (let repeat = 0; repeat < 2; ++repeat) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    await context.route(/^(?!file:)/, (route) => route.abort());
    const page = await context.newPage();
    const start = Date.now();
    await page.goto(`${pathToFileURL(path.join(workDir, 'map', mapPage)).href}#pad1`);
    await page.waitForSelector('#pad1 .view[data-live="drawn"]', { timeout: 300000 });
    draws.push((Date.now() - start) / 1000);
    data = await page.getAttribute('#pad1', 'data-json');
    await context.close();
  }
  const draw = Math.min(...draws);
  const live = fs.statSync(path.join(workDir, 'map', decodeURIComponent(data))).size / 1e6;
  const whole = Number(fs.readFileSync(path.join(workDir, 'map/sizes.txt'), 'utf8')) / 1e6;
  result(`a pad of two 2000 x 2000 maps drawn live in Chromium (${live.toFixed(1)} MB of data for ${whole.toFixed(1)} MB whole)`,
    draw.toFixed(1), ' s', '<= 5 s', draw <= 5);
} finally {
  await browser.close();
}
