#!/usr/bin/env bash
# Heap allocations per window frame of the game, under Xvfb, with where they come from.
#   tools/window_allocations/run.sh [GAME] [FROM UNTIL]
#   tools/window_allocations/run.sh build/plain/app/merge-arena 250 550
# The game runs 14 s with the autoplay bot (the first level's fight is around frames 250-550);
# prints the main thread's allocations per frame between the two frames and the 25 places
# (function <- its caller) that made most of them.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
game=$(realpath "${1:-$root/build/plain/app/merge-arena}")
from=${2:-250}
until=${3:-550}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gcc -O2 -shared -fPIC "$root/tools/window_allocations/counter.c" -o "$work/counter.so" -ldl -lpthread
xvfb-run -a -s "-screen 0 720x1280x24" env LD_PRELOAD="$work/counter.so" ALLOC_FROM="$from" \
  ALLOC_UNTIL="$until" ALLOC_REPORT="$work/report.txt" "$game" --seconds 14 --autoplay \
  --data-dir "$work/data" --content "$root/content" >"$work/game.log" 2>&1
head -1 "$work/report.txt"
name() { addr2line -f -C -e "$game" "0x$1" | head -1 | cut -c1-100; }
tail -n +2 "$work/report.txt" | sort -rn | head -25 | while read -r count at caller; do
  echo "$count $(name "$at") <- $(name "$caller")"
done
