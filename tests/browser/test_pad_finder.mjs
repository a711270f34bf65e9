// Browser check of finding a pad on a large canvas (176 pads), from file://:
// each pad area names its histogram in a tooltip, on hover and on keyboard
// focus, inside the window; the find box narrows the list of pads by plain
// text or regular expression and marks them on the picture; the pad chosen
// opens by mouse or by keys alone, and the keys come back to where they were;
// with scripts off the full list of pads remains. Names are shown as text.
//
//   node tests/browser/test_pad_finder.mjs SOURCE_DIR WORK_DIR
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { Checks, launchChromium, openOffline, parseArgs, publishFixture } from './harness.mjs';

const { srcDir, workDir } = parseArgs('test_pad_finder.mjs');
const t = new Checks('test_pad_finder');
const check = t.check.bind(t);
const site = publishFixture(srcDir, workDir, 'pad_finder_fixture.C');
const expected = JSON.parse(fs.readFileSync(path.join(site, 'expected.json'), 'utf8'));
const url = pathToFileURL(path.join(site, expected.page)).href;
const ODD = 'odd<b>&"\'1</b>';
const numberOf = (name) => expected.pads.find((p) => p.name === name).number;

async function openPage(browser, options = {}) {
  const { context, page, outside, errors } = await openOffline(browser, { viewport: { width: 1280, height: 900 }, ...options });
  await page.goto(url);
  return { context, page, foreign: outside, errors };
}

// The tooltips shown now, with their boxes.
async function shownTips(page) {
  return page.$$eval('#canvas a.pad .tip', (tips) =>
    tips
      .filter((s) => getComputedStyle(s).display !== 'none')
      .map((s) => {
        const b = s.getBoundingClientRect();
        return { area: s.parentElement.id, text: s.textContent, left: b.left, right: b.right, top: b.top, bottom: b.bottom };
      }),
  );
}

async function visibleZooms(page) {
  return page.$$eval('section.zoom', (ss) => ss.filter((s) => getComputedStyle(s).display !== 'none').map((s) => s.id));
}

// What the finder shows: the names listed, the areas marked, the status.
async function finderState(page) {
  return page.evaluate(() => ({
    listed: Array.from(document.querySelectorAll('.finder li'))
      .filter((li) => !li.hidden && li.getBoundingClientRect().height > 0)
      .map((li) => li.getAttribute('data-name')),
    marked: Array.from(document.querySelectorAll('#canvas a.pad.found')).map((a) => a.id),
    status: document.querySelector('.finder [role=status]').textContent,
    open: document.querySelector('.finder details').open,
  }));
}

async function focused(page) {
  return page.evaluate(() => {
    const a = document.activeElement;
    return a ? { tag: a.tagName, id: a.id, href: a.getAttribute('href'), cls: a.className, inZoom: !!a.closest('section.zoom') } : null;
  });
}

// The page moves the keys in its hashchange handler, which runs after the
// address has changed: what a check reads of the focus is waited for (and
// then checked as it is, should it never come).
async function focusOn(page, test, arg) {
  await page.waitForFunction(test, arg, { timeout: 5000 }).catch(() => {});
  return focused(page);
}

async function checkTooltips(page) {
  const tips = await page.$$eval('#canvas a.pad', (as) =>
    as.map((a) => ({ href: a.getAttribute('href'), tip: a.querySelector('.tip') && a.querySelector('.tip').textContent })),
  );
  const wrong = expected.pads.filter((p, i) => {
    const tip = tips[i];
    return !tip || !tip.tip || tip.href !== `#pad${p.number}` || !tip.tip.startsWith(`pad ${p.number}: ${p.name}`);
  });
  check(tips.length === expected.pads.length && wrong.length === 0,
    `each of the ${expected.pads.length} areas names its pad's histogram (${tips.length} areas, wrong: ${JSON.stringify(wrong.slice(0, 3))})`);
  check((await shownTips(page)).length === 0, 'no tooltip before the pointer or the keys reach an area');

  // Corners and middle of the grid: the tooltip shows, inside the window.
  const width = await page.evaluate(() => document.documentElement.clientWidth);
  const n = expected.pads.length;
  for (const k of [1, 14, 90, 169, n]) {
    await page.hover(`#area${k}`);
    const shown = await shownTips(page);
    const tip = shown[0];
    check(shown.length === 1 && tip.area === `area${k}` && tip.text.includes(expected.pads[k - 1].name),
      `hovering pad ${k} shows its tooltip alone: ${JSON.stringify(shown)}`);
    check(tip && tip.left >= 0 && tip.right <= width && tip.top >= 0,
      `the tooltip of pad ${k} lies inside the window (${width} px wide): ${JSON.stringify(tip)}`);
  }
  await page.mouse.move(0, 0);
  // The tooltip of the last pad shows its title as text.
  const last = expected.pads[n - 1];
  check(tips[n - 1] && tips[n - 1].tip === `pad ${last.number}: ${last.name} \u2014 <i>last</i> & "one"`,
    `a title with markup is tooltip text: ${JSON.stringify(tips[n - 1].tip)}`);

  // Keyboard only: Tab goes from the box over the list's fold to the first area.
  await page.focus('#find');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  const f = await focused(page);
  const shown = await shownTips(page);
  check(f && f.id === 'area1' && shown.length === 1 && shown[0].area === 'area1',
    `Tab reaches the first area and shows its tooltip: ${JSON.stringify(f)} ${JSON.stringify(shown)}`);
}

// Queries and what they find; `as` is how the status reads the query.
const names = expected.pads.map((p) => p.name);
const QUERIES = [
  { query: 'OuterTimeSigma4', found: ['OuterTimeSigma40', 'OuterTimeSigma41', 'OuterTimeSigma42'], why: 'plain text' },
  { query: 'outertimesigma4', found: ['OuterTimeSigma40', 'OuterTimeSigma41', 'OuterTimeSigma42'], why: 'case ignored' },
  {
    query: '^inner.*sigma0[0-2]$',
    found: ['InnerPadSigma00', 'InnerPadSigma01', 'InnerPadSigma02', 'InnerTimeSigma00', 'InnerTimeSigma01', 'InnerTimeSigma02'],
    why: 'regular expression',
  },
  { query: 'a+b', found: ['a+b'], why: 'text with regular-expression signs, found as it is written' },
  { query: 'x^2(', found: ['x^2(y)'], why: 'not a regular expression', plain: true },
  { query: 'odd<b>&"', found: [ODD], why: 'markup signs' },
  { query: 'no such pad', found: [], why: 'nothing' },
];

async function checkQueries(page) {
  for (const q of QUERIES) {
    await page.fill('#find', q.query);
    const s = await finderState(page);
    const want = names.filter((x) => q.found.includes(x));
    check(JSON.stringify(s.listed) === JSON.stringify(want),
      `"${q.query}" (${q.why}) lists ${JSON.stringify(want)}, got ${JSON.stringify(s.listed)}`);
    check(JSON.stringify(s.marked) === JSON.stringify(want.map((x) => `area${numberOf(x)}`)),
      `"${q.query}" marks the same pads on the picture, got ${JSON.stringify(s.marked)}`);
    const count = want.length ? `${want.length} of ${names.length} pads` : 'no pad found';
    check(s.open && s.status.startsWith(count) && s.status.includes('plain text') === !!q.plain,
      `"${q.query}": the list is open, the status reads "${count}"${q.plain ? ' and says plain text' : ''}: ${JSON.stringify(s.status)}`);
  }
  await page.fill('#find', '');
  const s = await finderState(page);
  check(!s.open && s.marked.length === 0 && s.status === '', `an empty box folds the list and marks nothing: ${JSON.stringify(s)}`);
  check((await page.$$('b, i')).length === 0, 'names and titles are never taken as markup');

  // A click on a found pad opens it.
  await page.fill('#find', 'InnerTimeSigma3');
  await page.click(`.finder li[data-pad="${numberOf('InnerTimeSigma35')}"] a`);
  await page.waitForFunction((n) => location.hash === `#pad${n}`, numberOf('InnerTimeSigma35'));
  check(JSON.stringify(await visibleZooms(page)) === JSON.stringify([`pad${numberOf('InnerTimeSigma35')}`]),
    'a click on a found pad opens that pad alone');
}

async function checkKeyboard(page) {
  await page.goto(url);
  const want = numberOf('OuterPadSigma01');
  await page.keyboard.press('/');
  check((await focused(page)).id === 'find', '"/" goes to the find box');
  await page.keyboard.type('outerpadsigma0');
  // The arrows in the box move the caret; they do not go from pad to pad.
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowRight');
  check((await visibleZooms(page)).length === 0, 'arrows in the box open no pad');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  let f = await focused(page);
  check(f.href === `#pad${want}`, `ArrowDown twice reaches the second found pad, got ${JSON.stringify(f)}`);
  await page.keyboard.press('Enter');
  await page.waitForFunction((n) => location.hash === `#pad${n}`, want);
  check(JSON.stringify(await visibleZooms(page)) === JSON.stringify([`pad${want}`]), `Enter opens pad ${want} alone`);
  f = await focusOn(page, () => !!document.activeElement.closest('section.zoom'));
  check(f && f.inZoom && f.cls === 'back', `the keys are on the open pad (its way back): ${JSON.stringify(f)}`);
  await page.keyboard.press('ArrowRight');
  await page.waitForFunction((n) => location.hash === `#pad${n + 1}`, want);
  check(true, 'the arrows go on from the pad found');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !/^#pad/.test(location.hash));
  f = await focusOn(page, (n) => document.activeElement.getAttribute('href') === `#pad${n}`, want);
  check((await visibleZooms(page)).length === 0 && f.href === `#pad${want}`,
    `Esc shows the canvas, the keys back on the list where they were: ${JSON.stringify(f)}`);
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('ArrowUp');
  check((await focused(page)).id === 'find', 'ArrowUp from the first found pad returns to the box');
  await page.keyboard.press('Escape');
  check((await page.inputValue('#find')) === '', 'Esc in the box empties it');

  // Enter in the box opens the first pad found; back on the canvas the keys
  // return to the box.
  await page.keyboard.type('x^2(');
  await page.keyboard.press('Enter');
  await page.waitForFunction((n) => location.hash === `#pad${n}` && !!document.activeElement.closest(`#pad${n}`),
    numberOf('x^2(y)'));
  check(JSON.stringify(await visibleZooms(page)) === JSON.stringify([`pad${numberOf('x^2(y)')}`]), 'Enter in the box opens the pad found');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !/^#pad/.test(location.hash));
  check((await focusOn(page, () => document.activeElement.id === 'find')).id === 'find', 'Esc comes back to the box');

  // A pad opened from its area: back on the canvas, the keys are on that area.
  await page.focus('#area7');
  await page.keyboard.press('Enter');
  // Shown once the page has moved the keys into the pad's section: an Esc
  // pressed before would reach a page that never saw the pad open.
  await page.waitForFunction(() => location.hash === '#pad7' && !!document.activeElement.closest('#pad7'));
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !/^#pad/.test(location.hash));
  f = await focusOn(page, () => document.activeElement.id === 'area7');
  const tips = await shownTips(page);
  check(f.id === 'area7' && tips.length === 1 && tips[0].area === 'area7',
    `Esc returns the keys to the area of the pad left, its tooltip shown: ${JSON.stringify(f)} ${JSON.stringify(tips)}`);
}

async function checkWithoutScripts(browser) {
  const { context, page, foreign } = await openPage(browser, { javaScriptEnabled: false });
  check(!(await page.isVisible('.finder form')), 'no scripts: no find box that could not work');
  const links = await page.$$eval('.finder li a', (as) => as.map((a) => [a.getAttribute('href'), a.textContent]));
  check(links.length === expected.pads.length && links.every(([href, text], i) =>
    href === `#pad${expected.pads[i].number}` && text.startsWith(`pad ${expected.pads[i].number}: ${expected.pads[i].name}`)),
  `no scripts: the list links every pad by name (${links.length})`);
  await page.click('.finder summary');
  const n = numberOf(ODD);
  check((await page.textContent(`.finder li[data-pad="${n}"]`)).includes(ODD), 'no scripts: an odd name is listed as it is');
  await page.click(`.finder li[data-pad="${n}"] a`);
  check(JSON.stringify(await visibleZooms(page)) === JSON.stringify([`pad${n}`]), 'no scripts: a listed pad opens');
  await page.goto(url);
  await page.hover('#area20');
  const tips = await shownTips(page);
  check(tips.length === 1 && tips[0].text.includes(expected.pads[19].name), `no scripts: the tooltips show: ${JSON.stringify(tips)}`);
  check(foreign.length === 0, `no scripts: nothing asked from outside: ${foreign}`);
  await page.screenshot({ path: path.join(workDir, 'no-scripts.png') });
  await context.close();
}

const browser = await launchChromium(srcDir);
try {
  const { context, page, foreign, errors } = await openPage(browser);
  check(expected.pads.length === 176, `the fixture's canvas has 176 pads, got ${expected.pads.length}`);
  await checkTooltips(page);
  await page.hover('#area176');
  await page.screenshot({ path: path.join(workDir, 'tooltip.png') });
  await checkQueries(page);
  await page.goto(url);
  await page.fill('#find', '^outer.*1');
  await page.screenshot({ path: path.join(workDir, 'found.png') });
  await checkKeyboard(page);
  check(foreign.length === 0, `nothing asked from outside the folder: ${foreign}`);
  check(errors.length === 0, `no script error: ${errors}`);
  await context.close();
  await checkWithoutScripts(browser);
} catch (e) {
  check(false, `the check ran to its end: ${e && e.stack ? e.stack : e}`);
} finally {
  await browser.close();
}
console.log(`screenshots in ${workDir}`);
t.finish();
