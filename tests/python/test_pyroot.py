# The library from PyROOT, as a Python user drives it: loaded with
# gROOT.LoadMacro, procedures called with their defaults, with positional and
# keyword arguments, over ROOT files opened from Python. Checks the console
# lines, the canvases ROOT holds and the published pages, and the pitfall of
# opening files without keeping them.
#
#   .venv/bin/python tests/python/test_pyroot.py SOURCE_DIR WORK_DIR
import os
import re
import shutil
import struct
import sys
import unittest

SRC_DIR, WORK_DIR = (os.path.abspath(p) for p in sys.argv[1:3])
del sys.argv[1:3]

import ROOT  # noqa: E402  (after the arguments: ROOT reads sys.argv too)

ROOT.gROOT.SetBatch(True)

RUNS = ["run1/tpc.root", "run2/tpc.root"]
GAINS = [1.0, 1.25]
FAMILY = ["OuterPadRcNoiseConv", "OuterPadRcNoiseConvA", "OuterPadRcNoiseConvB"]


def write_runs():
    """Two runs whose gains differ: three comparison histograms each, and in
    each a response map and a plain response of the pad_X_RC family."""
    rnd = ROOT.TRandom3(11)
    for path, gain in zip(RUNS, GAINS):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        f = ROOT.TFile(path, "RECREATE")
        for k, name in enumerate(FAMILY):
            h = ROOT.TH1F(name, f"{name} width", 40, 0, 4)
            for _ in range(2000 + 500 * k):
                h.Fill(rnd.Gaus(1.5 * gain, 0.4))
            h.Write()
        # -0.4 and 0.6 fall inside bins, away from their edges.
        m = ROOT.TH2F("pad_X_RCInnerp1_1", "pad response map;x;y", 20, 0, 20, 40, -1.01, 0.99)
        for _ in range(20000):
            x = rnd.Uniform(0, 20)
            m.Fill(x, rnd.Gaus(0.1 + 0.01 * x, 0.1))
        m.Write()
        p = ROOT.TH1F("pad_X_RCOuterp2_1", "pad response;x", 30, -1, 1)
        for _ in range(3000):
            p.Fill(rnd.Gaus(0.0, 0.3 * gain))
        p.Write()
        f.Close()


def flush_all():
    sys.stdout.flush()
    sys.stderr.flush()
    ROOT.gInterpreter.ProcessLine("std::cout.flush(); std::cerr.flush(); fflush(stdout); fflush(stderr);")


def capture(call):
    """Runs `call` with the process's standard output and error sent to one
    file and returns what they received, in order: the procedures print
    through std::cout, ROOT's messages go to the C standard error."""
    flush_all()
    saved = [os.dup(1), os.dup(2)]
    with open("capture.txt", "w+b") as f:
        os.dup2(f.fileno(), 1)
        os.dup2(f.fileno(), 2)
        try:
            call()
        finally:
            flush_all()
            os.dup2(saved[0], 1)
            os.dup2(saved[1], 2)
            for fd in saved:
                os.close(fd)
        f.seek(0)
        return f.read().decode("utf-8", "replace")


ROOT_ERROR = re.compile(r"^(Error|SysError|Break|Fatal)( in <|: )")


def root_errors(out):
    """The lines of a console that are ROOT's messages from Error up."""
    return [line for line in out.splitlines() if ROOT_ERROR.match(line)]


def canvas(name):
    return ROOT.gROOT.GetListOfCanvases().FindObject(name)


def pads(c):
    found = []
    while c.GetPad(len(found) + 1):
        found.append(c.GetPad(len(found) + 1))
    return found


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


class PyRootSession(unittest.TestCase):
    """One session, in the order a user types it (the tests are numbered)."""

    files = []

    def test_1_library_loads_and_exposes_the_procedures(self):
        self.assertEqual(ROOT.gROOT.LoadMacro(os.path.join(SRC_DIR, "macros/DrawList.C+")), 0)
        for name in ["DrawList", "DrawFits", "DrawQbrG", "DrawFList", "DrawF2List", "DrawFAll",
                     "DrawPads", "DrawPadsAll", "DrawLaser"]:
            self.assertTrue(callable(getattr(ROOT, name)), name)
        # The machinery stays hidden from the interpreter, so from Python too.
        self.assertFalse(hasattr(ROOT, "DrawListLib"))

    def test_2_files_opened_without_a_reference_are_closed_at_once(self):
        # Python owns what TFile.Open returns and deletes it with its last
        # reference: at the end of each turn of this loop.
        for r in RUNS:
            ROOT.TFile.Open(r)
        self.assertEqual(ROOT.gROOT.GetListOfFiles().GetSize(), 0)
        out = capture(lambda: ROOT.DrawFList("OuterPadRcNoiseConv"))
        self.assertEqual(out, "No. input files 0\n")
        self.assertFalse(canvas("OuterPadRcNoiseConv"))

    def test_3_drawflist_with_its_defaults_over_the_files_kept_open(self):
        PyRootSession.files = [ROOT.TFile.Open(r) for r in RUNS]
        out = capture(lambda: ROOT.DrawFList())
        self.assertEqual(
            out.splitlines(),
            ["No. input files 2",
             "File run1/tpc.root", "Add 0\trun1/tpc.root\t3",
             "File run2/tpc.root", "Add 1\trun2/tpc.root\t3",
             "no. of histograms 3 nx x ny 3 x 1"])
        c = canvas("OuterPadRcNoiseConv")
        self.assertTrue(c)
        self.assertEqual(len(pads(c)), 3)
        # Each pad holds its name of both runs, in the order of the files.
        for pad, name in zip(pads(c), FAMILY):
            stack = pad.GetListOfPrimitives().FindObject(name)
            self.assertTrue(stack and stack.InheritsFrom("THStack"), name)
            hists = list(stack.GetHists())
            self.assertEqual([h.GetDirectory().GetName() for h in hists], RUNS)
            self.assertEqual([h.GetLineColor() for h in hists], [1, 2])
            self.assertAlmostEqual(hists[1].GetMaximum(), hists[0].GetMaximum(), places=3)
        self.check_page("OuterPadRcNoiseConv", 3)

    def test_4_drawlist_with_positional_and_keyword_arguments(self):
        # The current directory is the file opened last.
        self.assertEqual(ROOT.gDirectory.GetName(), RUNS[1])
        out = capture(lambda: ROOT.DrawList("^pad_X_RC", "py", 0, 0, 0, 0))
        self.assertEqual(out, "no. of histograms 2 nx x ny 2 x 1\n")
        c = canvas("pad_X_RCpy")
        self.assertTrue(c)
        shown = [p.GetListOfPrimitives().At(1) for p in pads(c)]
        self.assertEqual([h.GetName() for h in shown], ["pad_X_RCInnerp1_1", "pad_X_RCOuterp2_1"])
        self.assertEqual(shown[1].GetDirectory().GetName(), RUNS[1])
        self.check_page("pad_X_RCpy", 2)

        # Keywords name any parameter; zoom=False publishes nothing.
        out = capture(lambda: ROOT.DrawList("^pad_X_RCOuter", ctitle="kw", nx=3, ny=1, zoom=False))
        self.assertEqual(out, "no. of histograms 1 nx x ny 3 x 1\n")
        self.assertTrue(canvas("pad_X_RCOuterkw"))
        self.assertFalse(os.path.exists("pad_X_RCOuterkw.html"))

    def test_5_drawlist_with_its_defaults_fits_the_slices(self):
        out = capture(lambda: ROOT.DrawList())
        lines = out.splitlines()
        self.assertEqual(lines[0], "no. of histograms 2 nx x ny 7 x 2")
        self.assertEqual(root_errors(out), [])
        self.assertIn("Fit pad_X_RCInnerp1_1_1 with Tcheb_1_1", lines)
        self.assertTrue(any(line.startswith("prob\t") for line in lines))
        # The default y range (-0.4, 0.6) reached the map.
        m = ROOT.gDirectory.Get("pad_X_RCInnerp1_1")
        axis = m.GetYaxis()
        self.assertTrue(axis.GetBinLowEdge(axis.GetFirst()) < -0.4 < axis.GetBinUpEdge(axis.GetFirst()))
        self.assertTrue(axis.GetBinLowEdge(axis.GetLast()) < 0.6 < axis.GetBinUpEdge(axis.GetLast()))
        with open("Tcheb.out") as f:
            records = f.read().splitlines()
        # One accepted function for the means and, with iSlices 2, one for the widths.
        self.assertEqual([r.split(",")[0] for r in records],
                         ['{"pad_X_RCInnerp1_1_1"', '{"pad_X_RCInnerp1_1_2"'])
        self.check_page("pad_X_RC", 2)

    def test_6_wrong_argument_types_are_refused_by_python(self):
        with self.assertRaises(TypeError):
            ROOT.DrawList(7)
        with self.assertRaises(TypeError):
            ROOT.DrawFList("OuterPadRcNoiseConv", nx="3")

    def check_page(self, stem, npads):
        with open(f"{stem}.html", encoding="utf-8") as f:
            page = f.read()
        # The page names the folder of the pictures it shows.
        shown = re.search(r'src="(' + re.escape(stem) + r'\.files/gen[A-Za-z0-9]{6})/canvas\.png"', page)
        self.assertIsNotNone(shown)
        folder = shown.group(1)
        for n in range(1, npads + 1):
            self.assertIn(f'href="#pad{n}"', page)
            self.assertEqual(png_size(f"{folder}/pad{n}.png"), (900, 600))
        self.assertEqual(png_size(f"{folder}/canvas.png"), (900, 600))
        with open("index.html", encoding="utf-8") as f:
            self.assertIn(f'href="{stem}.html"', f.read())

    def test_7_a_script_ends_with_the_procedures_canvases_gone_first(self):
        """A script's end: the procedures' canvases are deleted by Python's
        exit handlers, before Python deletes the files its proxies own (each of
        their histograms would walk every pad); the user's canvas and files are
        untouched until then."""
        script = os.path.abspath("ending.py")
        with open(script, "w") as f:
            f.write(
                "import atexit, sys\n"
                "import ROOT\n"
                "ROOT.gROOT.SetBatch(True)\n"
                "def at_end():  # registered first: Python runs it after the library's\n"
                "    names = ' '.join(c.GetName() for c in ROOT.gROOT.GetListOfCanvases())\n"
                "    h = files[0].Get('OuterPadRcNoiseConv')\n"
                "    with open('end.txt', 'w') as out:\n"
                "        out.write(f'{names}|{h.GetEntries() if h else -1:.0f}\\n')\n"
                "atexit.register(at_end)\n"
                "ROOT.gROOT.LoadMacro(sys.argv[1])\n"
                "files = [ROOT.TFile(r) for r in sys.argv[2:]]\n"
                "mine = ROOT.TCanvas('mine', 'mine', 200, 200)\n"
                "ROOT.DrawFList('OuterPadRcNoiseConv', 'ours')\n")
        import subprocess
        done = subprocess.run([sys.executable, script, os.path.join(SRC_DIR, "macros/DrawList.C+")] + RUNS,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)
        out = done.stdout.decode("utf-8", "replace")
        self.assertEqual(done.returncode, 0, out[-2000:])
        self.assertEqual(root_errors(out), [])
        with open("end.txt") as f:
            self.assertEqual(f.read(), "mine|2000\n")


if __name__ == "__main__":
    shutil.rmtree(WORK_DIR, ignore_errors=True)
    os.makedirs(WORK_DIR)
    os.chdir(WORK_DIR)
    write_runs()
    result = unittest.main(exit=False, verbosity=2).result
    # Passed only when a test ran and none failed; every test skipped is a skip (77).
    ran = result.testsRun - len(result.skipped)
    sys.exit(1 if not result.wasSuccessful() else 0 if ran > 0 else 77 if result.skipped else 1)
