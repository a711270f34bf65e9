// Browser check of compare.html's rows built as they come into view, over a
// summary of 600 rows: only the first are built at first; scrolling builds
// the others, in the summary's order, each once; the filter and the switch
// count and show rows never built yet, and clearing the filter starts again
// from the top.
//
//   node tests/browser/test_summary_rows.mjs SOURCE_DIR WORK_DIR
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { Checks, launchChromium, openOffline, parseArgs, publishFixture } from './harness.mjs';

const { srcDir, workDir } = parseArgs('test_summary_rows.mjs');
const t = new Checks('test_summary_rows');
const site = publishFixture(srcDir, workDir, 'summary_rows_fixture.C');
const expected = JSON.parse(fs.readFileSync(path.join(site, 'expected.json'), 'utf8')).rows;
const names = expected.map((r) => r[0]);

const built = (page) => page.$$eval('#summary tbody.hist', (bs) => bs.map((b) => b.getAttribute('data-name')));
async function scrollToEnd(page) {
  for (let i = 0; i < 200; ++i) {
    const before = (await built(page)).length;
    await page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    if ((await built(page)).length === before) break;
  }
}

const browser = await launchChromium(srcDir);
try {
  const { context, page, errors } = await openOffline(browser, { viewport: { width: 1280, height: 800 } });
  await page.goto(pathToFileURL(path.join(site, 'compare.html')).href);
  const first = await built(page);
  t.check(first.length > 0 && first.length < 300 && JSON.stringify(first) === JSON.stringify(names.slice(0, first.length)),
    `at first the top rows only, in order: ${first.length} of ${names.length}`);
  await scrollToEnd(page);
  const all = await built(page);
  t.check(JSON.stringify(all) === JSON.stringify(names), `scrolled to the end, every row once, in order: ${all.length}`);

  // The filter over rows never built: the count and the first rows shown are right.
  await page.evaluate(() => window.scrollTo(0, 0));
  const cases = [
    { text: 'Narrow', want: names.filter((n) => n.includes('Narrow')) },
    { text: '^wide_5_0[0-4]', want: names.filter((n) => /^wide_5_0[0-4]/i.test(n)) },
    { text: '', want: names },
  ];
  for (const c of cases) {
    await page.fill('#filter', c.text);
    const shown = await built(page);
    const count = await page.textContent('#shown');
    t.check(count === `showing ${c.want.length} of ${names.length}` && shown.length > 0 &&
      JSON.stringify(shown) === JSON.stringify(c.want.slice(0, shown.length)), `filter ${JSON.stringify(c.text)}: ${count}, first ${shown.slice(0, 3)}`);
  }
  await page.fill('#filter', '_5_');
  await scrollToEnd(page);
  const fifth = names.filter((n) => n.includes('_5_'));
  t.check(JSON.stringify(await built(page)) === JSON.stringify(fifth), `a filter's rows are all built on scrolling: ${fifth.length}`);
  await page.fill('#filter', '');
  t.check((await built(page)).length < 300, 'cleared, the rows are built from the top again');
  await page.check('#only-flagged');
  await scrollToEnd(page);
  const flagged = expected.filter((r) => r[1]).map((r) => r[0]);
  t.check(flagged.length > 0 && flagged.length < names.length && JSON.stringify(await built(page)) === JSON.stringify(flagged),
    `the switch keeps the ${flagged.length} flagged rows, all built on scrolling`);
  t.check(errors.length === 0, `no script error: ${errors}`);
  await context.close();
} catch (e) {
  t.check(false, `the check ran to its end: ${e && e.stack ? e.stack : e}`);
} finally {
  await browser.close();
}
t.finish();
