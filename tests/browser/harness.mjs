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

export class Checks {
  constructor(name) {
    this.name = name;
    this.passed = 0;
    this.failed = 0;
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
    console.log(`${this.failed ? 'FAIL' : 'PASS'} ${this.name}`);
    console.log(`${this.name}: ${this.passed} passed, ${this.failed} failed`);
    process.exit(this.failed ? 1 : 0);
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
