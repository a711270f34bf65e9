// Browser check of index.html: every published canvas once, newest first,
// each thumbnail loaded, and each link opening its page from file://.
//
//   node tests/browser/test_index.mjs SOURCE_DIR WORK_DIR
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { Checks, launchChromium, parseArgs, runFixture } from './harness.mjs';

const { srcDir, workDir } = parseArgs('test_index.mjs');
const t = new Checks('test_index');
fs.rmSync(workDir, { recursive: true, force: true });
runFixture(srcDir, workDir, 'index_fixture.C');

const browser = await launchChromium(srcDir,
  ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--no-first-run']);
try {
  const page = await browser.newPage();
  const outside = [];
  page.on('request', (r) => { if (!r.url().startsWith('file://')) outside.push(r.url()); });
  await page.goto(pathToFileURL(path.join(workDir, 'index.html')).href);
  const cards = await page.$$eval('li a', (as) => as.map((a) => ({ href: a.getAttribute('href'), text: a.textContent })));
  t.check(JSON.stringify(cards.map((c) => c.text)) === JSON.stringify(['first$', 'third&<odd>$', 'second$']),
    `index lists each canvas once, newest first: ${JSON.stringify(cards)}`);
  await page.waitForFunction(() => [...document.images].every((i) => i.complete));
  const widths = await page.$$eval('li img', (imgs) => imgs.map((i) => i.naturalWidth));
  t.check(widths.length === 3 && widths.every((w) => w === 900), `thumbnails loaded: ${widths}`);
  await page.screenshot({ path: path.join(workDir, 'index.png') });
  for (let i = 0; i < cards.length; i++) {
    await page.goto(pathToFileURL(path.join(workDir, 'index.html')).href);
    await page.click(`li:nth-child(${i + 1}) a`);
    await page.waitForLoadState('load');
    const heading = await page.textContent('h1');
    t.check(heading.includes(cards[i].text), `link ${i + 1} opens the page of ${cards[i].text} (got ${heading})`);
    t.check(await page.$eval('.picture img', (img) => img.naturalWidth === 900), `page ${i + 1} shows its canvas`);
  }
  t.check(outside.length === 0, `nothing fetched from outside: ${outside}`);
} finally {
  await browser.close();
}
t.finish();
