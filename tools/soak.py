#!/usr/bin/env python3
"""Long bot runs of the real game, headless.

1. Sanitizers: the bot plays LEVELS levels on the Debug build (AddressSanitizer, UBSan and
   LeakSanitizer); any report, a non-zero exit or fewer level ends than asked fails.
2. Release: the bot plays LEVELS levels on an optimised build while the console's "stats" is
   asked every EVERY levels (resident memory, live objects, running tasks, live tweens). The
   samples are printed as a table, drawn as a PNG by the game's own offscreen renderer, and must
   be flat: the later half of the run may not hold more than the earlier half allows.

  tools/soak.py                          # 1,000 levels each way (by hand)
  tools/soak.py --levels 40 --sanitized-levels 10 --out build/soak   # the short form CI runs
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LEVEL_LINE = re.compile(r"autoplay: level \d+ \S+ (won|lost)")
STATS_LINE = re.compile(r"stats: rss (\d+) KiB, objects (\d+), tasks (\d+), tweens (\d+)")
SANITIZER_REPORT = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|"
                              r"SUMMARY: (AddressSanitizer|UndefinedBehaviorSanitizer)")
METRICS = ["rss KiB", "objects", "tasks", "tweens"]


def game_command(binary, levels, seed, data_dir, *extra):
    return [str(binary), "--headless", "--autoplay", "--seed", str(seed), "--levels", str(levels),
            "--data-dir", str(data_dir), "--content", str(ROOT / "content"), *extra]


def run_sanitized(binary, levels, seed, work):
    """The bot on the sanitizer build; returns the number of levels played."""
    env = dict(os.environ,
               ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0",
               UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1",
               LSAN_OPTIONS="exitcode=23")
    log = work / "sanitized.log"
    start = time.monotonic()
    with open(log, "w") as out:
        result = subprocess.run(game_command(binary, levels, seed, work / "data-sanitized"),
                                stdout=out, stderr=subprocess.STDOUT, env=env, cwd=ROOT,
                                check=False)
    text = log.read_text(errors="replace")
    played = len(LEVEL_LINE.findall(text))
    report = SANITIZER_REPORT.search(text)
    print(f"soak: sanitizers: {played} of {levels} levels in {time.monotonic() - start:.0f} s, "
          f"exit code {result.returncode}, {'a report: ' + report.group(0) if report else 'no report'}"
          f" (log: {log})")
    if report or result.returncode != 0 or played < levels:
        lines = text.splitlines()
        print("\n".join(lines[-40:]))
        return False
    return True


def run_sampled(binary, levels, every, seed, work):
    """The bot on the optimised build, "stats" asked at the start and every `every` levels.
    Returns [(levels played, rss, objects, tasks, tweens)] or None on failure."""
    # One level more than sampled, so that the last sample is taken while the game still runs.
    proc = subprocess.Popen(game_command(binary, levels + 1, seed, work / "data-release",
                                         "--console"),
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True, cwd=ROOT)
    asked = []  # levels played when each pending sample was asked
    samples = []
    played = 0
    log = open(work / "release.log", "w")

    def ask():
        asked.append(played)
        proc.stdin.write("stats\n")
        proc.stdin.flush()

    ask()
    for line in proc.stdout:
        log.write(line)
        if LEVEL_LINE.search(line):
            played += 1
            if played % every == 0 and played <= levels:
                ask()
        stats = STATS_LINE.search(line)
        if stats and asked:
            samples.append((asked.pop(0), *map(int, stats.groups())))
            if samples[-1][0] >= levels:
                break
    proc.stdin.close()
    try:
        proc.wait(timeout=30)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    log.close()
    if not samples or samples[-1][0] < levels:
        print(f"soak: release: the run ended after {played} levels with {len(samples)} samples "
              f"(log: {work / 'release.log'})")
        return None
    return samples


def print_table(samples):
    print("soak: levels " + " ".join(f"{m:>9}" for m in METRICS))
    for s in samples:
        print(f"soak: {s[0]:6d} " + " ".join(f"{v:9d}" for v in s[1:]))


def flat(samples):
    """The later half may hold at most a little more than the earlier half after the first
    sample (start-up caches): 5 % and 2 MiB of memory, 5 % and a few of each count."""
    body = samples[1:]
    half = len(body) // 2
    if half == 0:
        return True
    ok = True
    for i, name in enumerate(METRICS, start=1):
        early = max(s[i] for s in body[:half])
        late = max(s[i] for s in body[half:])
        slack = early * 0.05 + (2048 if name == "rss KiB" else 5)
        if late > early + slack:
            print(f"soak: {name} grows: at most {early} in the first half, {late} in the second")
            ok = False
    return ok


# ---------------------------------------------------------------- the plot

WIDTH, HEIGHT = 540, 960
COLORS = [[0.95, 0.45, 0.3, 1], [0.35, 0.75, 1, 1], [0.55, 0.9, 0.4, 1], [1, 0.85, 0.3, 1]]


def rect(name, anchor_min, anchor_max, size, color, children=(), position=(0, 0)):
    return {"name": name,
            "components": [{"$type": "RectTransform", "anchorMin": list(anchor_min),
                            "anchorMax": list(anchor_max), "sizeDelta": list(size),
                            "anchoredPosition": list(position)},
                           {"$type": "Image", "color": color}],
            "children": list(children)}


def label(name, text, anchor_min, anchor_max, size, font_size, alignment="MiddleLeft",
          color=(1, 1, 1, 1)):
    return {"name": name,
            "components": [{"$type": "RectTransform", "anchorMin": list(anchor_min),
                            "anchorMax": list(anchor_max), "sizeDelta": list(size)},
                           {"$type": "Text", "text": text, "fontSize": font_size,
                            "alignment": alignment, "color": list(color),
                            "horizontalOverflow": "Overflow"}]}


def panel(index, name, samples, column, levels):
    """One metric: its samples as dots over the levels played, between the run's low and high."""
    values = [s[column] for s in samples]
    low, high = min(values), max(values)
    span = max(high - low, max(high, 1) * 0.1)  # a flat series sits in the middle
    base = low - (span - (high - low)) / 2
    dots = []
    for n, (s, v) in enumerate(zip(samples, values)):
        fx = s[0] / max(levels, 1)
        fy = 0.1 + 0.8 * (v - base) / span
        dots.append(rect(f"Dot{n}", (fx, fy), (fx, fy), (9, 9), COLORS[index]))
    top = 0.93 - index * 0.225
    area = rect("Area", (0.04, 0.12), (0.96, 0.78), (0, 0), [0.12, 0.14, 0.22, 1], dots)
    return rect(f"Panel{index}", (0.03, top - 0.21), (0.97, top), (0, 0), [0.07, 0.08, 0.13, 1], [
        area,
        label("Name", f"{name}: {low} to {high}", (0.04, 0.8), (0.96, 0.98), (0, 0), 24),
        label("Levels", f"0 to {levels} levels", (0.04, 0.0), (0.96, 0.12), (0, 0), 18,
              "MiddleRight", (0.7, 0.7, 0.8, 1)),
    ])


def draw_plot(binary, samples, png, work):
    """Renders the samples with the game's offscreen renderer: a content folder holding the real
    content but for a build of one scene, the plot, and a screenshot of its first frames."""
    content = work / "plot-content"
    shutil.rmtree(content, ignore_errors=True)
    content.mkdir(parents=True)
    for entry in (ROOT / "content").iterdir():
        if entry.name not in ("build.json", "scenes"):
            (content / entry.name).symlink_to(entry)
    (content / "scenes").mkdir()
    levels = samples[-1][0]
    scene = {"objects": [{
        "name": "Plot",
        "components": [{"$type": "Canvas"}],
        "children": [rect("Background", (0, 0), (1, 1), (0, 0), [0.03, 0.03, 0.06, 1], [
            label("Title", f"soak: {levels} levels, a sample every {samples[1][0] - samples[0][0] if len(samples) > 1 else 0}",
                  (0.03, 0.94), (0.97, 0.99), (0, 0), 28, "MiddleCenter"),
            *[panel(i, m, samples, i + 1, levels) for i, m in enumerate(METRICS)],
        ])]}]}
    (content / "scenes" / "Plot.json").write_text(json.dumps(scene))
    (content / "build.json").write_text(
        json.dumps({"scenes": [{"name": "Plot", "path": "scenes/Plot.json"}]}))
    result = subprocess.run([str(binary), "--headless", "--frames", "3", "--content", str(content),
                             "--data-dir", str(work / "data-plot"), "--log-level", "error",
                             "--screenshot", str(png)],
                            capture_output=True, text=True, cwd=ROOT, check=False)
    if result.returncode != 0 or not png.exists():
        print(f"soak: the plot could not be drawn: {result.stdout}{result.stderr}")
        return False
    print(f"soak: plot: {png}")
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--levels", type=int, default=1000, help="levels of the sampled run")
    parser.add_argument("--sanitized-levels", type=int, default=1000,
                        help="levels of the sanitizer run (0: none)")
    parser.add_argument("--every", type=int, default=50, help="levels between two samples")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--debug-binary", default=str(ROOT / "build/debug/app/merge-arena"))
    parser.add_argument("--release-binary", default=str(ROOT / "build/release/app/merge-arena"))
    parser.add_argument("--out", default=None, help="folder for logs, data and the plot")
    args = parser.parse_args()

    work = Path(args.out) if args.out else Path(tempfile.mkdtemp(prefix="ma-soak-"))
    work.mkdir(parents=True, exist_ok=True)
    for data in ("data-sanitized", "data-release", "data-plot"):
        shutil.rmtree(work / data, ignore_errors=True)
    ok = True
    if args.sanitized_levels > 0:
        ok = run_sanitized(Path(args.debug_binary), args.sanitized_levels, args.seed, work)
    if args.levels > 0:
        samples = run_sampled(Path(args.release_binary), args.levels, args.every, args.seed, work)
        if samples is None:
            return 1
        print_table(samples)
        ok = flat(samples) and ok
        ok = draw_plot(Path(args.release_binary), samples, work / "soak.png", work) and ok
    print("soak: passed" if ok else "soak: FAILED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
