#!/usr/bin/env bash
# Wall time from launching the game in a window to its first level frame, for a returning
# player (the consent already given), repeated; prints each run and the median.
#   bench/flow/window_startup.sh [GAME] [RUNS] [CORE]
#   DISPLAY=:51 bench/flow/window_startup.sh build/plain/app/merge-arena 5 11
# Uses $DISPLAY, or a new Xvfb screen (1080x1920) when none is set. "launch" is measured here,
# from just before the process starts to the game's debug line saying the frame was drawn;
# "main" is the game's own figure from the start of main.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
game=$(realpath "${1:-$root/build/plain/app/merge-arena}")
runs=${2:-5}
core=${3:-11}
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1080x1920x24" "$0" "$game" "$runs" "$core"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$game" --headless --frames 1 --data-dir "$work/data" --content "$root/content" \
  --exec "prefs.set LicenseAccept 1" >"$work/prefs.log" 2>&1 ||
  { cat "$work/prefs.log"; exit 1; }

us() { echo "${EPOCHREALTIME/./}"; }
launches=()
for ((i = 1; i <= runs; ++i)); do
  start=$(us)
  launch=""
  while IFS= read -r line; do
    if [[ -z "$launch" && "$line" == *"first level frame drawn"* ]]; then
      launch=$((($(us) - start) / 1000))
      echo "run $i: launch $launch ms; ${line#*start-up: }"
    fi
  done < <(taskset -c "$core" "$game" --seconds 2 --log-level debug --data-dir "$work/data" \
    --content "$root/content" 2>&1)
  [[ -n "$launch" ]] || { echo "run $i: no first level frame within 2 s" >&2; exit 1; }
  launches+=("$launch")
done
median=$(printf '%s\n' "${launches[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
echo "median launch to first level frame: $median ms over $runs runs"
