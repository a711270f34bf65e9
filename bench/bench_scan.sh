#!/usr/bin/env bash
# Runs the multi-file scan benchmark with the library built by ACLiC.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
exec "$here/scripts/root" -l -b -q -e ".L $here/macros/DrawList.C+" "$here/bench/bench_scan.C"
