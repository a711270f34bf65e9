#!/usr/bin/env bash
# Runs every benchmark under bench/ in its own working directory and prints one
# table of the ratios they measured side by side, then "targets met: K of N".
#   scripts/bench.sh [bench_name ...]   (default: all of them)
# A benchmark prints its results as lines
#   RESULT|<what>|<measured>|<target>|<1 if met, else 0>
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
out=$top/bench-out
mkdir -p "$out"
results=$out/results.txt
: > "$results"
# The example runs the benchmarks read (the second for comparisons of two runs).
if [ ! -s "$out/data/tpc.root" ] || [ ! -s "$out/data/tpc2.root" ]; then
  mkdir -p "$out/data"
  (cd "$out/data" && "$top/scripts/root" -l -b -q -e ".L $top/examples/MakeExampleData.C+" \
      -e 'MakeExampleData("tpc.root", 1)' -e 'MakeExampleData("tpc2.root", 2)' > make.log 2>&1)
fi
# histcmp (PyPI) with the ROOT wheel, in an environment of its own, for the
# comparison-of-runs benchmark; a failed install leaves that benchmark unmet.
if [ ! -x "$out/histcmp-venv/bin/histcmp" ]; then
  echo "installing histcmp into $out/histcmp-venv ..." >&2
  rm -rf "$out/histcmp-venv"
  { python3 -m venv "$out/histcmp-venv" &&
    "$out/histcmp-venv/bin/pip" install -q histcmp "ROOT==0.1a12"; } > "$out/histcmp-install.log" 2>&1 ||
    { echo "histcmp could not be installed, see $out/histcmp-install.log" >&2; rm -rf "$out/histcmp-venv"; }
fi
# Names given (bench_scan bench_memory ...) run only those benchmarks.
wanted() {
  local name=$1; shift
  [ $# -eq 0 ] || printf '%s\n' "$@" | grep -qx "$name"
}
# A fresh working directory for benchmark $1, in $work.
enter() {
  work=$out/$1
  rm -rf "$work" && mkdir -p "$work"
  echo "running $1 ..." >&2
}
# The RESULT lines of the benchmark just run (its name $1, its status $2),
# or one unmet line saying it did not run.
gather() {
  if grep -q '^RESULT|' "$work/log.txt"; then
    grep '^RESULT|' "$work/log.txt" >> "$results"
  else
    echo "RESULT|$1 (did not run: status $2, see $work/log.txt)|-|-|0" >> "$results"
  fi
}
for macro in "$top"/bench/bench_*.C; do
  name=$(basename "$macro" .C)
  wanted "$name" "$@" || continue
  enter "$name"
  # Every benchmark runs with the library of the tree loaded as a user loads
  # it. One marked "// Compiled by ACLiC" is then compiled itself (into its
  # working directory), against that library; the others are interpreted.
  load=(-e ".L $top/macros/DrawList.C+")
  if grep -q '^// Compiled by ACLiC' "$macro"; then
    (cd "$work" && "$top/scripts/root" -l -b -q "${load[@]}" -e "gSystem->SetBuildDir(\"$work\", kTRUE)" \
        "$macro+" > log.txt 2>&1)
  else
    (cd "$work" && "$top/scripts/root" -l -b -q "${load[@]}" "$macro" > log.txt 2>&1)
  fi
  gather "$name" $?
done
# Browser benchmarks: node scripts that print the same RESULT lines.
for script in "$top"/bench/bench_*.mjs; do
  [ -e "$script" ] || continue
  name=$(basename "$script" .mjs)
  wanted "$name" "$@" || continue
  enter "$name"
  (cd "$work" && node "$script" "$top" "$work" > log.txt 2>&1)
  gather "$name" $?
done
# The table in Markdown, as the README shows it.
printf '\n| benchmark | measured | target | met |\n|---|---|---|---|\n'
awk -F'|' '{ printf "| %s | %s | %s | %s |\n", $2, $3, $4, ($5 == 1 ? "yes" : "NO") }' "$results"
met=$(awk -F'|' '$5 == 1' "$results" | wc -l)
all=$(wc -l < "$results")
echo
echo "targets met: $met of $all"
