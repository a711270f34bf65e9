#!/usr/bin/env bash
# The demo: writes three example runs and draws them with the library.
#   demo-out/run1/tpc.root, run2/, run3/   example data (examples/MakeExampleData.C)
#   demo-out/*.png, *.html                 the published canvases (examples/demo.C)
#   demo-out/compare.html                  every compared histogram of the three runs, worst first
# Safe to run again: the runs are rewritten with the same content and the pages
# replaced.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
root="$top/scripts/root"
out="$top/demo-out"
mkdir -p "$out"
cd "$out"

# The runs are written only when missing or older than their generator.
gen="$top/examples/MakeExampleData.C"
make_runs=()
for r in 1 2 3; do
  f="run$r/tpc.root"
  if [ ! -s "$f" ] || [ "$gen" -nt "$f" ]; then
    make_runs+=(-e "MakeExampleData(\"$f.tmp\", $r); gSystem->Rename(\"$f.tmp\", \"$f\");")
  fi
done
if [ ${#make_runs[@]} -gt 0 ]; then
  "$root" -l -b -q -e ".L $gen+" "${make_runs[@]}"
fi

# Each step in a ROOT session of its own; Tcheb.out collects the records of all.
rm -f Tcheb.out
for step in drawlist drivers laser compare; do
  echo "demo: step $step" >&2
  "$root" -l -b -q -e ".L $top/macros/DrawList.C+" "$top/examples/demo.C(\"$step\")" > "demo-$step.log" 2>&1 \
    || { echo "demo: step $step failed, see $out/demo-$step.log" >&2; exit 1; }
  grep -E '^(no\. of histograms|No\. input files|Name = )' "demo-$step.log" || true
done

echo "demo: example runs in $out/run1, $out/run2, $out/run3"
echo "demo: pages and pictures in $out:"
ls -1 "$out" | grep -E '\.html$' | sed 's/^/  /'
echo "demo: parameter records in $out/Tcheb.out ($(wc -l < Tcheb.out) lines)"
echo "demo: open $out/index.html"
if [ -s compare.html ]; then
  echo "demo: the three runs compared, every histogram worst first: $out/compare.html"
else
  echo "demo: compare.html was not written, see $out/demo-compare.log" >&2
  exit 1
fi
