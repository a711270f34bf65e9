// Shared pieces of the browser checks: argument handling, the pass/fail
// count with its closing line, launching Debian's chromium, publishing a
// fixture macro the way a user does, and pages opened with the network cut.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

export function parseArgs(script) {
  const [srcDir, workDir] = process.argv.slice(2).map((p) => p && path.resolve(p));
  if (!srcDir || !workDir) {
    console.error(`usage: node ${script} SOURCE_DIR WORK_DIR`);
    process.exit(2);
  }
  return { srcDir, workDir };
}

export function loadPlaywright(srcDir) {
  return createRequire(path.join(srcDir, 'package.json'))('playwright-core');
}

export function findChromium() {
  for (const dir of (process.env.PATH || '').split(path.delimiter).concat(['/usr/bin'])) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  return null;
}

// The checks of one browser test and its closing line. A test passes only
// through finish() with at least one check and none failed: one that ends
// before it (a return, an unhandled rejection) or checks nothing fails.
export class Checks {
  constructor(name) {
    this.name = name;
    this.passed = 0;
    this.failed = 0;
    this.finished = false;
    process.on('exit', (code) => {
      if (!this.finished && code === 0) {
        console.error(`${this.name}: FAILED: ended without its closing line`);
        process.exitCode = 1;
      }
    });
  }
  check(ok, what) {
    if (ok) this.passed++;
    else {
      this.failed++;
      console.error(`FAILED: ${what}`);
    }
    return ok;
  }
  finish() {
    this.finished = true;
    const ok = this.failed === 0 && this.passed > 0;
    console.log(`${ok ? 'PASS' : 'FAIL'} ${this.name}`);
    console.log(`${this.name}: ${this.passed} passed, ${this.failed} failed`);
    process.exit(ok ? 0 : 1);
  }
}

// Empties `workDir` and runs a fixture macro in its folder site/; returns that folder.
export function publishFixture(srcDir, workDir, fixture) {
  const site = path.join(workDir, 'site');
  fs.rmSync(workDir, { recursive: true, force: true });
  runFixture(srcDir, site, fixture);
  return site;
}

// Runs a fixture macro in `site`, with the library loaded by ACLiC.
export function runFixture(srcDir, site, fixture) {
  fs.mkdirSync(site, { recursive: true });
  execFileSync(
    path.join(srcDir, 'scripts/root'),
    ['-l', '-b', '-q', '-e', `.L ${srcDir}/macros/DrawList.C+`, path.join(srcDir, 'tests/browser', fixture)],
    { cwd: site, stdio: ['ignore', 'inherit', 'inherit'] },
  );
}

// Debian's chromium, headless, with the given switches.
export async function launchChromium(srcDir, args = ['--disable-gpu', '--no-first-run']) {
  const { chromium } = loadPlaywright(srcDir);
  return chromium.launch({ executablePath: findChromium(), args });
}

// A page in a fresh context cut off from the network: every request that is
// not file:// is aborted and kept in `outside`; `requests` keeps every request
// of the context, `errors` the page's uncaught errors.
export async function openOffline(browser, contextOptions = {}) {
  const context = await browser.newContext(contextOptions);
  const requests = [];
  const outside = [];
  context.on('request', (r) => requests.push(r.url()));
  await context.route(/^(?!file:)/, (route) => {
    outside.push(route.request().url());
    route.abort();
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  return { context, page, requests, outside, errors };
}
