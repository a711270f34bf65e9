"""The task a Dask worker runs for a trend: one run's summary.

The client (dask_summaries.py) uploads this module to the workers. The
library is loaded into the worker's own ROOT once, on its first task.
"""
import json
import os
import threading

_loaded = {}
_lock = threading.Lock()


def _library(source):
    """ROOT with the three entries loaded, once per worker process."""
    with _lock:
        if source not in _loaded:
            import ROOT

            ROOT.gROOT.SetBatch(True)
            for entry in ("DrawList.C", "CompareRuns.C", "TrendRuns.C"):
                if ROOT.gROOT.LoadMacro(os.path.join(source, "macros", entry) + "+") != 0:
                    raise RuntimeError("the worker cannot load " + entry + " from " + source)
            _loaded[source] = ROOT
        return _loaded[source]


def summarise(run, reference, options, source):
    """The summary of `run` = (as given, where to read it), as the client's own road writes it."""
    from distributed import get_worker

    given, path = run
    ROOT = _library(source)
    summary = json.loads(str(ROOT.TrendRunSummary(path, reference, "\n".join(options) + "\n")))
    summary["location"] = given
    return {"location": given, "worker": get_worker().address, "pid": os.getpid(),
            "summary": json.dumps(summary, allow_nan=False)}
