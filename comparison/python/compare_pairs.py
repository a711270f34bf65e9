"""drawlist-compare --pairs FILE [--scheduler tcp://HOST:PORT] [options]

Compares many pairs of runs, one "REFERENCE CANDIDATE" a line of FILE ("#"
comments): each pair one task, run by CompareRuns in a ROOT loaded once per
process, here or, with --scheduler, on the workers of a Dask cluster, which
read the runs from where they are (absolute paths they see, or root://).
Only each pair's JSON results come back; they are written into --out
(default ./drawlist-compare-pairs) as pair-N.json with pairs.json listing
every pair's status. Pages are not made: compare one pair for its pages.
Exit status: 2 when a pair ends in an error, else 1 when one fails, else 0.
"""
import json
import os
import sys
import tempfile
import threading

_loaded = {}
_lock = threading.Lock()


def _library(source):
    """ROOT with both comparison entries loaded, once per process."""
    with _lock:
        if source not in _loaded:
            import ROOT

            ROOT.gROOT.SetBatch(True)
            for entry in ("DrawList.C", "CompareRuns.C"):
                if ROOT.gROOT.LoadMacro(os.path.join(source, "macros", entry) + "+") != 0:
                    raise RuntimeError("cannot load " + entry + " from " + source)
            _loaded[source] = ROOT
        return _loaded[source]


def compare_pair(pair, options, source):
    """One pair's status and JSON results, compared where this runs."""
    ROOT = _library(source)
    with tempfile.TemporaryDirectory() as tmp:
        results = os.path.join(tmp, "results.json")
        words = list(options) + ["--no-pages", "--json", results]
        status = int(ROOT.CompareRuns(pair[0], pair[1], "\n".join(words) + "\n"))
        text = open(results).read() if os.path.exists(results) else ""
    try:
        from distributed import get_worker

        where = get_worker().address
    except (ImportError, ValueError):
        where = "local"
    return {"reference": pair[0], "candidate": pair[1], "status": status, "results": text, "worker": where,
            "pid": os.getpid()}


def read_pairs(path):
    pairs = []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            words = line.split("#")[0].split()
            if not words:
                continue
            if len(words) != 2:
                raise ValueError("%s:%d: a line holds a reference and a candidate, not %d words" % (path, number, len(words)))
            pairs.append(tuple(os.path.abspath(w) if "://" not in w else w for w in words))
    if not pairs:
        raise ValueError("%s holds no pair" % path)
    return pairs


def main(argv):
    pairs_file, scheduler, out, options = None, None, "drawlist-compare-pairs", []
    i = 0
    while i < len(argv):
        a = argv[i]
        if a in ("--pairs", "--scheduler", "--out") and i + 1 < len(argv):
            if a == "--pairs":
                pairs_file = argv[i + 1]
            elif a == "--scheduler":
                scheduler = argv[i + 1]
            else:
                out = argv[i + 1]
            i += 2
            continue
        if a in ("--json", "--junit", "--markdown"):
            raise ValueError(a + " does not go with --pairs: each pair's results go to --out")
        if a != "--no-pages":
            options.append(a)
        i += 1
    pairs = read_pairs(pairs_file)
    source = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    here = os.path.dirname(os.path.abspath(__file__))
    sys.path.insert(0, here)
    import compare_pairs as tasks  # by its module name, so the workers import it too

    if scheduler:
        from distributed import Client

        with Client(scheduler, timeout=os.environ.get("DRAWLIST_DASK_TIMEOUT", "30s")) as client:
            client.upload_file(os.path.join(here, "compare_pairs.py"))
            done = client.gather(client.map(tasks.compare_pair, pairs, options=options, source=source, pure=False))
    else:
        done = [tasks.compare_pair(p, options, source) for p in pairs]
    os.makedirs(out, exist_ok=True)
    listing = []
    for n, d in enumerate(done, 1):
        name = "pair-%d.json" % n
        if d["results"]:
            with open(os.path.join(out, name + ".part"), "w") as f:
                f.write(d["results"])
            os.replace(os.path.join(out, name + ".part"), os.path.join(out, name))
        listing.append({k: d[k] for k in ("reference", "candidate", "status", "worker", "pid")} |
                       {"results": name if d["results"] else None})
        print("%s %s vs %s" % ({0: "PASS", 1: "FAIL"}.get(d["status"], "ERROR"), d["candidate"], d["reference"]))
    with open(os.path.join(out, "pairs.json.part"), "w") as f:
        json.dump({"pairs": listing}, f, indent=1)
    os.replace(os.path.join(out, "pairs.json.part"), os.path.join(out, "pairs.json"))
    statuses = [d["status"] for d in done]
    print("pairs: %d compared, %d passed, %d failed, %d errors" % (len(done), statuses.count(0), statuses.count(1),
          len(done) - statuses.count(0) - statuses.count(1)))
    return 2 if any(s not in (0, 1) for s in statuses) else max(statuses)


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except Exception as e:
        print("drawlist-compare: %s" % e, file=sys.stderr)
        sys.exit(2)
