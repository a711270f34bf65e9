# CompareRuns from PyROOT, as a Python CI script calls it: both entries
# loaded into one session (the procedure library, then the comparison), the
# status returned, the JSON results written, the procedures still there.
#
#   .venv/bin/python tests/python/test_compare_runs_pyroot.py SOURCE_DIR WORK_DIR
import json
import os
import shutil
import sys
import unittest

SRC_DIR, WORK_DIR = (os.path.abspath(p) for p in sys.argv[1:3])
del sys.argv[1:3]

import ROOT  # noqa: E402  (after the arguments: ROOT reads sys.argv too)

ROOT.gROOT.SetBatch(True)


def write_run(path, shift):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    rnd = ROOT.TRandom3(5)
    f = ROOT.TFile(path, "RECREATE")
    sub = f.mkdir("calib")
    sub.cd()
    h = ROOT.TH1D("hPed", "pedestal", 50, -5, 5)
    for _ in range(20000):
        h.Fill(rnd.Gaus(shift, 1))
    h.Write()
    f.cd()
    g = ROOT.TH1D("hSame", "the same", 50, -5, 5)
    for x in range(40):
        g.Fill(x * 0.1 - 2)
    g.Write()
    f.Close()


class CompareRunsFromPython(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(WORK_DIR, ignore_errors=True)
        os.makedirs(WORK_DIR)
        os.chdir(WORK_DIR)
        write_run("ref/run.root", 0.0)
        write_run("same/run.root", 0.0)
        write_run("moved/run.root", 0.2)
        assert ROOT.gROOT.LoadMacro(os.path.join(SRC_DIR, "macros/DrawList.C+")) == 0
        assert ROOT.gROOT.LoadMacro(os.path.join(SRC_DIR, "macros/CompareRuns.C+")) == 0

    def test_status_and_results(self):
        self.assertEqual(ROOT.CompareRuns("ref/run.root", "same/run.root", "--no-pages --json same.json"), 0)
        self.assertEqual(ROOT.CompareRuns("ref/run.root", "same/run.root;moved/run.root",
                                          "--out report --json both.json"), 1)
        with open("both.json") as f:
            results = json.load(f)
        failing = [(h["path"], h["candidate"]) for h in results["histograms"] if h["failing"]]
        self.assertEqual(failing, [("calib/hPed", "moved/run.root")])
        self.assertEqual(results["status"], 1)
        self.assertTrue(os.path.exists("report/compare.html"))

    def test_errors_return_two(self):
        self.assertEqual(ROOT.CompareRuns("ref/run.root", "absent.root", "--no-pages"), 2)
        self.assertEqual(ROOT.CompareRuns("ref/run.root", "same/run.root", "--bogus"), 2)

    def test_procedures_still_callable(self):
        # The comparison's entry exposes only CompareRuns; DrawList's nine stay.
        self.assertTrue(hasattr(ROOT, "DrawFList"))
        self.assertFalse(hasattr(ROOT, "CompareRunsLib"))


if __name__ == "__main__":
    result = unittest.main(exit=False, verbosity=2).result
    # Passed only when a test ran and none failed; every test skipped is a skip (77).
    ran = result.testsRun - len(result.skipped)
    sys.exit(1 if not result.wasSuccessful() else 0 if ran > 0 else 77 if result.skipped else 1)
