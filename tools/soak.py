#!/usr/bin/env python3
"""Long bot runs of the real game, headless, with "stats.every" sampling the run.

1. Sanitizers: the bot plays SANITIZED_LEVELS levels on the Debug build (AddressSanitizer, UBSan
   and LeakSanitizer). Any sanitizer report, a non-zero exit or fewer level ends than asked fails,
   with the report's first lines.
2. Release: the bot plays LEVELS levels on an optimised build, sampled every EVERY levels
   (resident memory, live objects, running tasks, live tweens). `merge-arena soak-report` prints
   the samples as a table, judges them by RULE (flat: the long run; bounded: a short one) and
   draws the PNG plot with the game's own renderer.

This script only runs the programs; reading the output, the rule and the plot are the game's.

  tools/soak.py                                             # 1,000 levels each way (by hand)
  tools/soak.py --levels 120 --every 10 --rule bounded --sanitized-levels 12 \\
      --release-binary build/plain/app/merge-arena --out build/soak    # the short form CI runs
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SANITIZER_REPORT = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|"
                              r"SUMMARY: (AddressSanitizer|UndefinedBehaviorSanitizer|"
                              r"LeakSanitizer)")
SANITIZER_ENV = {
    "ASAN_OPTIONS": "detect_leaks=1:abort_on_error=0",
    "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
}
REPORT_LINES = 25  # of a sanitizer report, shown on failure


def play(binary, levels, every, seed, work, name, seconds_per_level, env=None):
    """The bot plays `levels` levels; returns (exit code, log path, wall seconds)."""
    log = work / f"{name}.log"
    data = work / f"data-{name}"
    shutil.rmtree(data, ignore_errors=True)
    command = [str(binary), "--headless", "--autoplay", "--seed", str(seed),
               "--levels", str(levels), "--data-dir", str(data),
               "--content", str(ROOT / "content"), "--exec", f"stats.every {every}"]
    start = time.monotonic()
    with open(log, "w") as out:
        try:
            code = subprocess.run(command, stdout=out, stderr=subprocess.STDOUT, cwd=ROOT,
                                  env=dict(os.environ, **(env or {})), check=False,
                                  timeout=60 + levels * seconds_per_level).returncode
        except subprocess.TimeoutExpired:
            code = None
    return code, log, time.monotonic() - start


def report(binary, log, levels, rule, plot=None):
    """`merge-arena soak-report` on a run's log; True when it passed."""
    command = [str(binary), "soak-report", str(log), "--levels", str(levels), "--rule", rule,
               "--content", str(ROOT / "content")]
    if plot:
        command += ["--plot", str(plot)]
    result = subprocess.run(command, capture_output=True, text=True, cwd=ROOT, check=False)
    sys.stdout.write(result.stdout)
    sys.stdout.write("".join(line + "\n" for line in result.stderr.splitlines()
                             if not line.startswith("[info]")))
    return result.returncode == 0


def sanitizer_report(log):
    """The first lines of the first sanitizer report in the log, or None."""
    lines = log.read_text(errors="replace").splitlines()
    for i, line in enumerate(lines):
        if SANITIZER_REPORT.search(line):
            return "\n".join(lines[i:i + REPORT_LINES])
    return None


def run_sanitized(binary, levels, every, seed, work):
    code, log, seconds = play(binary, levels, every, seed, work, "sanitized", 10, SANITIZER_ENV)
    print(f"soak: sanitizers: {levels} levels asked, {seconds:.0f} s wall, exit code {code} "
          f"(log: {log})")
    found = sanitizer_report(log)
    if found:
        print(f"soak: sanitizers: a report:\n{found}")
    ok = report(binary, log, levels, "none") and code == 0 and not found
    print(f"soak: sanitizers: {'no report' if ok else 'FAILED'}")
    return ok, seconds


def run_release(binary, levels, every, seed, rule, work):
    code, log, seconds = play(binary, levels, every, seed, work, "release", 1)
    print(f"soak: release: {levels} levels asked, {seconds:.0f} s wall, exit code {code} "
          f"(log: {log})")
    ok = report(binary, log, levels, rule, work / "soak.png") and code == 0
    return ok, seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--levels", type=int, default=1000,
                        help="levels of the sampled Release run (0: none)")
    parser.add_argument("--sanitized-levels", type=int, default=1000,
                        help="levels of the sanitizer run (0: none)")
    parser.add_argument("--every", type=int, default=50, help="levels between two samples")
    parser.add_argument("--rule", choices=["flat", "bounded"], default="flat",
                        help="how the Release samples are judged (see merge-arena soak-report)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--debug-binary", default=str(ROOT / "build/debug/app/merge-arena"))
    parser.add_argument("--release-binary", default=str(ROOT / "build/release/app/merge-arena"))
    parser.add_argument("--out", default=None, help="folder for the logs, data and the plot")
    args = parser.parse_args()
    if args.every < 1:
        parser.error("--every must be 1 or more")

    for binary, levels, how in ((args.debug_binary, args.sanitized_levels, "cmake --preset debug"),
                                (args.release_binary, args.levels, "cmake --preset release")):
        if levels > 0 and not Path(binary).is_file():
            parser.error(f"{binary}: no such program; build it first ({how}, then "
                         f"cmake --build) or give its path")
    work = Path(args.out) if args.out else Path(tempfile.mkdtemp(prefix="ma-soak-"))
    work.mkdir(parents=True, exist_ok=True)
    ok = True
    times = []
    if args.sanitized_levels > 0:
        passed, seconds = run_sanitized(Path(args.debug_binary), args.sanitized_levels,
                                        args.every, args.seed, work)
        ok = ok and passed
        times.append(f"sanitizers {args.sanitized_levels} levels in {seconds:.0f} s")
    if args.levels > 0:
        passed, seconds = run_release(Path(args.release_binary), args.levels, args.every,
                                      args.seed, args.rule, work)
        ok = ok and passed
        times.append(f"release {args.levels} levels in {seconds:.0f} s")
    print(f"soak: {'passed' if ok else 'FAILED'} ({', '.join(times)})")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
