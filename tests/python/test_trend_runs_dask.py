# TrendRuns from PyROOT, and the same trend through a real Dask cluster: a
# scheduler and two workers started here as separate processes on
# 127.0.0.1 (free ports), stopped by their process ids. Over 30 runs where
# one histogram's mean moves by ten standard errors in one run, the results
# through the cluster are those of the local road field by field, and the
# two workers (their processes, not this one) summarised the runs. The
# comparison command's --pairs fans out over the same cluster alike.
#
#   .venv/bin/python tests/python/test_trend_runs_dask.py SOURCE_DIR WORK_DIR
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import time
import unittest

SRC_DIR, WORK_DIR = (os.path.abspath(p) for p in sys.argv[1:3])
del sys.argv[1:3]

import ROOT  # noqa: E402  (after the arguments: ROOT reads sys.argv too)

ROOT.gROOT.SetBatch(True)
BIN = os.path.join(SRC_DIR, ".venv", "bin")
TEN_ERRORS = 10 / 5000 ** 0.5


def write_run(path, seed, shift):
    rnd = ROOT.TRandom3(seed)
    f = ROOT.TFile(path, "RECREATE")
    f.mkdir("trk").cd()
    h = ROOT.TH1D("hPt", "pt", 50, -5, 5)
    for _ in range(5000):
        h.Fill(rnd.Gaus(shift, 1))
    h.Write()
    f.cd()
    g = ROOT.TH1D("hEta", "eta", 40, -4, 4)
    for _ in range(5000):
        g.Fill(rnd.Gaus(0, 1.5))
    g.Write()
    f.Close()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(predicate, seconds):
    end = time.time() + seconds
    while time.time() < end:
        if predicate():
            return True
        time.sleep(0.2)
    return False


class Cluster:
    """A Dask scheduler and two single-threaded workers, each a process of its own."""

    def __init__(self):
        self.port = free_port()
        self.address = "tcp://127.0.0.1:%d" % self.port
        self.procs = []
        self.logs = []
        self._start("scheduler", [os.path.join(BIN, "dask"), "scheduler", "--host", "127.0.0.1", "--port",
                                  str(self.port), "--no-dashboard"])
        if not wait_for(self._listening, 60):
            self.stop()
            raise RuntimeError("the Dask scheduler did not start:\n" + self.log(0))
        for i in range(2):
            # Each worker its own process ("--nworkers 1" with no nanny keeps the pid the one we started).
            self._start("worker%d" % i, [os.path.join(BIN, "dask"), "worker", self.address, "--nthreads", "1",
                                         "--no-nanny", "--no-dashboard", "--host", "127.0.0.1"])
        self.worker_pids = {p.pid for p in self.procs[1:]}
        try:
            from distributed import Client

            with Client(self.address, timeout="30s") as c:
                if not wait_for(lambda: len(c.scheduler_info()["workers"]) == 2, 60):
                    raise RuntimeError("the Dask workers did not come up:\n" + self.log(1) + self.log(2))
        except BaseException:
            self.stop()
            raise

    def _start(self, name, cmd):
        self.logs.append(os.path.join(WORK_DIR, name + ".log"))
        with open(self.logs[-1], "w") as log:
            self.procs.append(subprocess.Popen(cmd, stdout=log, stderr=subprocess.STDOUT, cwd=WORK_DIR))

    def _listening(self):
        with socket.socket() as s:
            return s.connect_ex(("127.0.0.1", self.port)) == 0

    def log(self, i):
        with open(self.logs[i]) as f:
            return f.read()

    def stop(self):
        # Workers first, then the scheduler; each by its own pid.
        for p in reversed(self.procs):
            if p.poll() is None:
                os.kill(p.pid, signal.SIGTERM)
                try:
                    p.wait(20)
                except subprocess.TimeoutExpired:
                    os.kill(p.pid, signal.SIGKILL)
                    p.wait()


def trend(*args, env=None):
    r = subprocess.run([os.path.join(BIN, "drawlist-trend"), *args], capture_output=True, text=True, cwd=WORK_DIR,
                       env=env)
    return r.returncode, r.stdout + r.stderr


def compare(*args):
    r = subprocess.run([os.path.join(BIN, "drawlist-compare"), *args], capture_output=True, text=True, cwd=WORK_DIR)
    return r.returncode, r.stdout + r.stderr


class TrendsFromPythonAndDask(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(WORK_DIR, ignore_errors=True)
        os.makedirs(os.path.join(WORK_DIR, "runs"))
        os.chdir(WORK_DIR)
        cls.runs = []
        for i in range(30):
            path = "runs/run%d.root" % (2000 + i)
            write_run(path, 300 + i, TEN_ERRORS if i == 11 else 0.0)
            cls.runs.append(path)
        for entry in ("DrawList.C", "CompareRuns.C"):
            assert ROOT.gROOT.LoadMacro(os.path.join(SRC_DIR, "macros", entry) + "+") == 0
        assert ROOT.gROOT.LoadMacro(os.path.join(SRC_DIR, "macros/TrendRuns.C+")) == 0

    def test_pyroot_call(self):
        status = ROOT.TrendRuns(";".join(self.runs), "--no-pages --out local --json local.json")
        self.assertEqual(status, 1)
        with open("local.json") as f:
            j = json.load(f)
        failing = {(x["histogram"], x["run"]) for x in j["failing"]}
        self.assertEqual(failing, {("trk/hPt", 2011)})
        self.assertEqual(ROOT.TrendRuns("", "--no-pages"), 2)
        self.assertTrue(hasattr(ROOT, "DrawFList"))

    def test_same_results_through_dask(self):
        code, out = trend(*self.runs, "--no-pages", "--out", "plain", "--json", "plain.json")
        self.assertEqual(code, 1, out)
        with open("pairs.txt", "w") as f:
            f.write("# reference candidate\n")
            for cand in (self.runs[1], self.runs[11], self.runs[12]):
                f.write("%s %s\n" % (self.runs[0], cand))
        pairs_local = compare("--pairs", "pairs.txt", "--out", "pairs-local", "--tests", "ks,norm")
        cluster = Cluster()
        try:
            code, out = trend(*self.runs, "--out", "cluster", "--json", "cluster.json", "--scheduler", cluster.address)
            pairs_cluster = compare("--pairs", "pairs.txt", "--out", "pairs-cluster", "--tests", "ks,norm",
                                    "--scheduler", cluster.address)
            pids = cluster.worker_pids
        finally:
            cluster.stop()
        self.check_pairs(pairs_local, pairs_cluster, pids)
        self.assertEqual(code, 1, out)
        self.assertIn("FAIL trk/hPt mean run 2011", out)
        self.assertNotIn("FAIL trk/hEta", out)
        with open("plain.json") as f:
            plain = json.load(f)
        with open("cluster.json") as f:
            through = json.load(f)
        for field in ("status", "counts", "runs", "series", "failing"):
            self.assertEqual(plain[field], through[field], field)
        # Every run was summarised by one of the two workers, both worked, none in this process.
        with open("cluster/trend.data/dask-result.jsonl") as f:
            done = [json.loads(line) for line in f]
        self.assertEqual(sorted(d["location"] for d in done), sorted(self.runs))
        by_pid = {d["pid"] for d in done}
        self.assertTrue(by_pid <= pids, (by_pid, pids))
        self.assertEqual(len(by_pid), 2)
        self.assertNotIn(os.getpid(), by_pid)
        # The client kept the summaries: a second trend reads nothing, and needs no cluster.
        code, out = trend(*self.runs, "--no-pages", "--out", "cluster", "--json", "again.json")
        self.assertIn("30 summaries kept", out)
        with open("again.json") as f:
            self.assertEqual(json.load(f)["series"], plain["series"])

    def check_pairs(self, local, cluster, pids):
        # The comparison command's pairs: the moved run fails, the others pass, the same on the cluster.
        self.assertEqual(local[0], 1, local[1])
        self.assertEqual(cluster[0], 1, cluster[1])
        self.assertIn("FAIL %s vs %s" % (os.path.abspath(self.runs[11]), os.path.abspath(self.runs[0])), cluster[1])
        self.assertIn("pairs: 3 compared, 2 passed, 1 failed, 0 errors", cluster[1])
        results = {}
        for where in ("pairs-local", "pairs-cluster"):
            with open(os.path.join(where, "pairs.json")) as f:
                listing = json.load(f)["pairs"]
            self.assertEqual([p["status"] for p in listing], [0, 1, 0])
            rows = []
            for p in listing:
                with open(os.path.join(where, p["results"])) as f:
                    rows.append(json.load(f)["histograms"])
            results[where] = (rows, {p["pid"] for p in listing})
        self.assertEqual(results["pairs-local"][0], results["pairs-cluster"][0])
        self.assertTrue(results["pairs-cluster"][1] <= pids, results["pairs-cluster"][1])

    def test_cluster_that_is_not_there(self):
        code, out = trend(*self.runs[:2], "--no-pages", "--out", "nowhere", "--scheduler",
                          "tcp://127.0.0.1:%d" % free_port(), env=dict(os.environ, DRAWLIST_DASK_TIMEOUT="3s"))
        self.assertEqual(code, 2, out)
        self.assertIn("did not summarise the runs", out)


if __name__ == "__main__":
    unittest.main(verbosity=2)
