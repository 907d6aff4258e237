#!/usr/bin/env bash
# Runs every benchmark program built under BUILD_DIR/bench, one after the other; extra arguments go
# to each of them (e.g. --benchmark_filter=...). Fails if any of them fails.
set -uo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [benchmark arguments...]" >&2
  exit 2
fi
build=$1
shift
if [ ! -d "$build/bench" ]; then
  echo "no benchmarks under $build/bench: build the 'benchmarks' target first" >&2
  exit 2
fi
status=0
found=0
while IFS= read -r -d '' program; do
  found=1
  echo "=== ${program#"$build"/}"
  "$program" "$@" || { echo "*** ${program#"$build"/} failed" >&2; status=1; }
done < <(find "$build/bench" -path '*/CMakeFiles' -prune -o -type f -perm -u+x -print0 | sort -z)
if [ "$found" -eq 0 ]; then
  echo "no benchmark programs found under $build/bench" >&2
  exit 2
fi
exit $status
