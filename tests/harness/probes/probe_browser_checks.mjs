// Probe of the browser tests' Checks: node probe_browser_checks.mjs MODE, with
// MODE "early" (a failed check, then an end before finish), "none" (finish
// without a check) or "pass" (one passing check, then finish).
import { Checks } from '../../browser/harness.mjs';

const t = new Checks('probe_browser_checks');
const mode = process.argv[2];
if (mode === 'early') {
  t.check(false, 'a check that fails, and no finish after it');
} else if (mode === 'none') {
  t.finish();
} else {
  t.check(true, 'a check that passes');
  t.finish();
}
