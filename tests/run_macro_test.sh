#!/usr/bin/env bash
# Runs one test macro in a fresh working directory of its own, in a ROOT
# session in batch mode that has loaded the library the way a user does, and
# judges it by its closing line (dltest::Finish or dltest::Skip): it passes
# only on "NAME: N checks, 0 failed" with N at least 1 and status 0, and is
# skipped (status 77, CTest's SKIP_RETURN_CODE) only on "NAME: skipped: ...".
# A macro that returns or aborts before its closing line fails.
#   run_macro_test.sh SOURCE_DIR WORK_DIR MACRO [LIBRARY_MACRO...]
# LIBRARY_MACRO: further entries loaded after macros/DrawList.C, e.g.
# macros/CompareRuns.C.
set -u
src=$1; work=$2; macro=$3; shift 3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2
loads=(-e ".L $src/macros/DrawList.C+")
for lib in "$@"; do
  loads+=(-e ".L $src/$lib+")
done
name=$(basename "$macro" .C)
# The console goes to CTest as it comes, and to a log the closing line is read from.
log=$(mktemp "${TMPDIR:-/tmp}/$name.XXXXXX.log")
trap 'rm -f "$log"' EXIT
"$src/scripts/root" -l -b -q "${loads[@]}" "$macro" | tee "$log"
status=${PIPESTATUS[0]}
closing=$(grep -a -E "^$name: ([0-9]+ checks, [0-9]+ failed|skipped: .*)\$" "$log" | tail -n 1)
if [[ $status -eq 77 && $closing == "$name: skipped: "* ]]; then
  exit 77
fi
if [[ $status -eq 0 && $closing =~ ^$name:\ ([0-9]+)\ checks,\ 0\ failed$ && ${BASH_REMATCH[1]} -gt 0 ]]; then
  exit 0
fi
if [[ -z $closing ]]; then
  echo "$name: FAILED: ended (status $status) without its closing line: it returned or aborted before Finish" >&2
elif [[ $closing == *" 0 checks, "* ]]; then
  echo "$name: FAILED: ran no check" >&2
else
  echo "$name: FAILED: status $status, closing line \"$closing\"" >&2
fi
[[ $status -ne 0 && $status -ne 77 ]] && exit "$status"
exit 1
