"""Summaries of runs made on a Dask cluster, for TrendRuns --scheduler.

    python dask_summaries.py JOB.json RESULT.jsonl

JOB.json (written by TrendRuns): the scheduler's address, the source tree,
the reference run, the summary options and the runs (each as given and where
a worker reads it: an absolute path or root://). One task per run goes to the
cluster (drawlist_trend_worker.summarise); each worker loads the library's
summary code once into its own ROOT and reads its run from where it is. Only
the summaries' JSON text comes back; RESULT.jsonl gets a line per run:
location, worker, process, summary.
"""
import json
import os
import sys


def main(job_file, result_file):
    from distributed import Client

    with open(job_file) as f:
        job = json.load(f)
    # How long to wait for the scheduler (DRAWLIST_DASK_TIMEOUT, default 30 s).
    with Client(job["scheduler"], timeout=os.environ.get("DRAWLIST_DASK_TIMEOUT", "30s")) as client:
        # The workers import the task's module from the copy the client sends.
        client.upload_file(os.path.join(os.path.dirname(os.path.abspath(__file__)), "drawlist_trend_worker.py"))
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        import drawlist_trend_worker

        futures = client.map(drawlist_trend_worker.summarise, [tuple(r) for r in job["runs"]],
                             reference=job["reference"], options=job["options"], source=job["source"], pure=False)
        results = client.gather(futures)
    tmp = result_file + ".part"
    with open(tmp, "w") as out:
        for r in results:
            out.write(json.dumps(r) + "\n")
    os.replace(tmp, result_file)
    # Which worker did which run, for the record (and the tests).
    workers = {}
    for r in results:
        workers.setdefault(r["worker"], []).append(r["location"])
    print("dask: %d runs on %d workers: %s" % (len(results), len(workers),
          ", ".join("%s %d" % (w, len(rs)) for w, rs in sorted(workers.items()))), flush=True)


if __name__ == "__main__":
    try:
        main(*sys.argv[1:3])
    except Exception as e:  # the C++ side says the cluster failed; this says why
        print("dask_summaries: %s: %s" % (type(e).__name__, e), file=sys.stderr)
        sys.exit(1)
