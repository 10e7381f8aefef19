#!/usr/bin/env bash
# Runs every fuzz target of a clang build for a few seconds each, from its seeds, and fails when
# one of them finds a crash, a leak or undefined behaviour (its input is kept in
# <build>/fuzz_artifacts). New inputs go into <build>/fuzz_corpus, so the seeds in the repository
# stay as they are.
#   scripts/run-fuzzers.sh build/fuzz [seconds]
set -euo pipefail
build=$(realpath "${1:?usage: run-fuzzers.sh <clang build folder> [seconds]}")
seconds=${2:-5}
list=$build/fuzz_targets.txt
[ -s "$list" ] || { echo "run-fuzzers: no fuzz targets listed in $list (not a clang build?)"; exit 1; }
cd "$(dirname "$0")/.."
mkdir -p "$build/fuzz_artifacts"
failed=0
while read -r program seeds; do
  [ -n "$program" ] || continue
  name=$(basename "$program")
  corpus=$build/fuzz_corpus/$name
  mkdir -p "$corpus"
  log=$build/fuzz_artifacts/$name.log
  # shellcheck disable=SC2086 # seeds: folders without spaces, or nothing
  if "$program" "$corpus" $seeds -max_total_time="$seconds" -close_fd_mask=3 \
       -artifact_prefix="$build/fuzz_artifacts/$name-" >"$log" 2>&1; then
    echo "run-fuzzers: $name: $(grep -oE 'Done [0-9]+ runs' "$log" | tail -1)"
  else
    echo "run-fuzzers: $name FAILED (log: $log)"
    tail -n 30 "$log"
    failed=1
  fi
done <"$list"
exit $failed
