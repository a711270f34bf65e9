// The largest page of drawlist-compare's report over 10,000 histograms (made
// by bench_compare_runs in ../bench_compare_runs/big10000): the time Chromium
// takes from file:// until its load event (pictures in, scripts run).
// Run by scripts/bench.sh in bench-out/bench_compare_pages/ after
// bench_compare_runs: node bench/bench_compare_pages.mjs SOURCE_DIR WORK_DIR
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { findChromium, loadPlaywright } from '../tests/browser/harness.mjs';

const [srcDir, workDir] = process.argv.slice(2).map((p) => path.resolve(p));
const report = path.join(workDir, '../bench_compare_runs/big10000');
const pages = fs.existsSync(report)
  ? fs.readdirSync(report).filter((f) => f.endsWith('.html') && f !== 'compare.html' && f !== 'index.html')
  : [];
if (!pages.length) {
  console.log('RESULT|largest page of the 10000-histogram report loads (run bench_compare_runs first)|-|<= 3 s|0');
  process.exit(0);
}
const size = (f) => fs.statSync(path.join(report, f)).size;
const largest = pages.reduce((a, b) => (size(b) > size(a) ? b : a));

const { chromium } = loadPlaywright(srcDir);
const browser = await chromium.launch({ executablePath: findChromium(), args: ['--disable-gpu', '--no-first-run'] });
try {
  let best = Infinity;
  for (let repeat = 0; repeat < 3; ++repeat) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    await context.route(/^(?!file:)/, (route) => route.abort());
    const page = await context.newPage();
    const start = Date.now();
    await page.goto(pathToFileURL(path.join(report, largest)).href, { waitUntil: 'load', timeout: 60000 });
    best = Math.min(best, (Date.now() - start) / 1000);
    await context.close();
  }
  const kb = Math.round(size(largest) / 1024);
  console.log(`RESULT|largest page of the 10000-histogram report (${largest}, ${kb} kB) loads in Chromium|` +
    `${best.toFixed(2)} s|<= 3 s|${best <= 3 ? 1 : 0}`);
} finally {
  await browser.close();
}
