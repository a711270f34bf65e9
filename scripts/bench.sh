#!/usr/bin/env bash
# Runs every benchmark bench/bench_*.C in a scratch directory, with the
# library loaded as a user loads it; each prints the ratios it measured.
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/bench-out"
mkdir -p "$out" && cd "$out" || exit 2
status=0
for b in "$top"/bench/bench_*.C; do
  "$top/scripts/root" -l -b -q -e ".L $top/macros/DrawList.C+" "$b" || status=1
done
exit $status
