#!/usr/bin/env bash
# Runs every benchmark program under the given folder once, briefly, and fails when one of them
# reports heap allocations per steady frame, step or raise (a counter "allocs_per_..." above 0).
#   scripts/check-allocations.sh build/plain/bench
set -euo pipefail
dir=$(realpath "${1:?usage: check-allocations.sh <benchmark build folder>}")
failed=0
checked=0
while IFS= read -r bench; do
  out=$(cd "$(dirname "$0")/.." && "$bench" --benchmark_min_time=0.01 2>/dev/null) || {
    echo "check-allocations: $bench failed to run"; failed=1; continue; }
  while IFS= read -r line; do
    name=${line%% *}
    for counter in $(grep -oE 'allocs_per_[a-z_]+=[^ ]+' <<<"$line"); do
      checked=$((checked + 1))
      value=${counter#*=}
      if [ "$value" != "0" ]; then
        echo "check-allocations: $(basename "$bench") $name: ${counter} (must be 0)"
        failed=1
      fi
    done
  done < <(grep -E 'allocs_per_' <<<"$out" || true)
done < <(find "$dir" -type f -name '*_bench' -perm -u+x | sort)
echo "check-allocations: $checked allocation counters checked"
exit $failed
