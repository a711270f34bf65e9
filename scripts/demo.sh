#!/usr/bin/env bash
# The demo: writes three example runs and draws them with the library.
#   demo-out/run1/tpc.root, run2/, run3/   example data (examples/MakeExampleData.C)
#   demo-out/*.png, *.html                 the published canvases (examples/demo.C)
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

"$root" -l -b -q -e ".L $top/macros/DrawList.C+" "$top/examples/demo.C"

echo "demo: example runs in $out/run1, $out/run2, $out/run3"
echo "demo: pages and pictures in $out:"
ls -1 "$out" | grep -E '\.(html|png)$' | sed 's/^/  /'
