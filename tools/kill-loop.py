#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments while the bot plays, and checks the store after
every kill.

The bot plays headless on one data folder; after a seeded random time the process is killed,
the store is read (with SQLite, as the game reads it) and checked, and the game is started again
on the same folder. Checks after every kill:
  - the store opens and passes SQLite's integrity check;
  - the saved level never goes backwards (the running count "LEVELNUM" never falls, and the
    level index agrees with it);
  - no record of a currency, tracked variable, quest, unlock or skin that was saved before is
    lost, and what only grows (opened skins, unlocks, tracked totals) never shrinks;
  - what the game writes in one frame is in the store together: the coin balance and the
    tracked variable of the coins, the level index and LEVELNUM agree (a torn commit would
    show here);
  - the restarted game plays on from the saved level (the first level it ends is that one)
    with no error about the store.

  tools/kill-loop.py --kills 200 --seed 7
"""
import argparse
import json
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LEVEL_LINE = re.compile(r"autoplay: level (\d+) (\S+) (won|lost)")
STORE_ERROR = re.compile(r"preferences (file|folder) .*(unusable|cannot|could not)")
GROWING_RECORDS = ("Analytics.", "Unlocks.", "Skins")


def read_store(path):
    """Every entry of the store as {key: value}, after the integrity check; None if it fails."""
    if not path.exists():
        return {}
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=5)
    try:
        if db.execute("PRAGMA quick_check").fetchone()[0] != "ok":
            return None
        return {k: v for k, _, v in db.execute("SELECT key, kind, value FROM prefs")}
    except sqlite3.DatabaseError:
        return None
    finally:
        db.close()


def record(store, key):
    text = store.get(key)
    if not isinstance(text, str) or not text:
        return None
    try:
        return json.loads(text)
    except json.JSONDecodeError:
        return None


def level_count(store):
    return int(store.get("LEVELNUM", "1"))


def check(before, after, level_count_in_order):
    """What must hold between the store before a run and after its kill; the failures."""
    failures = []
    if level_count(after) < level_count(before):
        failures.append(f"LEVELNUM went back from {level_count(before)} to {level_count(after)}")
    if "levelIndex" in after and level_count_in_order:
        expected = (level_count(after) - 1) % level_count_in_order
        if after["levelIndex"] != expected:
            failures.append(f"levelIndex {after['levelIndex']} does not agree with LEVELNUM "
                            f"{level_count(after)} (expected {expected})")
    for key in before:
        if key.startswith(("Currency.", "Analytics.", "Quests.", "Unlocks.", "Skins",
                           "shop.")) and key not in after:
            failures.append(f"record {key} was lost")
    for key in before:
        if not key.startswith(GROWING_RECORDS):
            continue
        old, new = record(before, key), record(after, key)
        if old is None:
            continue
        if new is None:
            failures.append(f"record {key} no longer reads")
        elif key.startswith("Analytics."):
            for field in ("AddIntValue", "MaxIntValue", "AddFloatValue", "MaxFloatValue"):
                if new.get(field, 0) < old.get(field, 0):
                    failures.append(f"{key}.{field} fell from {old.get(field)} to {new.get(field)}")
        elif key.startswith("Unlocks."):
            for field in ("IsUnlocked", "IsRewardEarned"):
                if old.get(field) and not new.get(field):
                    failures.append(f"{key}.{field} was lost")
        elif key == "Skins":
            lost = set(old.get("OpenedIndexes", [])) - set(new.get("OpenedIndexes", []))
            if lost:
                failures.append(f"opened skins {sorted(lost)} were lost")
    coins, tracked = after.get("Currency.Coins"), record(after, "Analytics.Currency Coins")
    if coins is not None and tracked is not None and tracked.get("CurrentIntValue") != coins:
        failures.append(f"the coins ({coins}) and their tracked variable "
                        f"({tracked.get('CurrentIntValue')}) were not saved together")
    return failures


def levels_in_order():
    text = (ROOT / "content/Resources/Levels/LevelsOrder.json").read_text()
    text = "\n".join(line for line in text.splitlines() if not line.lstrip().startswith("//"))
    order = json.loads(text)
    for value in order.values():
        if isinstance(value, list):
            return len(value)
    return 0


def run_once(binary, data, seed, kill_after, log_path):
    """Starts the bot, kills it after `kill_after` seconds; its output."""
    with open(log_path, "w") as log:
        proc = subprocess.Popen([str(binary), "--headless", "--autoplay", "--seed", str(seed),
                                 "--levels", "1000000", "--data-dir", str(data),
                                 "--content", str(ROOT / "content")],
                                stdout=log, stderr=subprocess.STDOUT, cwd=ROOT)
        timer = threading.Timer(kill_after, lambda: proc.send_signal(signal.SIGKILL))
        timer.start()
        code = proc.wait()
        timer.cancel()
    return code, log_path.read_text(errors="replace")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--min-seconds", type=float, default=0.05)
    parser.add_argument("--max-seconds", type=float, default=3.0)
    parser.add_argument("--binary", default=str(ROOT / "build/release/app/merge-arena"))
    parser.add_argument("--out", default=None, help="folder for the data and the logs")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    work = Path(args.out) if args.out else Path(tempfile.mkdtemp(prefix="ma-kill-"))
    data = work / "data"
    shutil.rmtree(data, ignore_errors=True)
    work.mkdir(parents=True, exist_ok=True)
    order = levels_in_order()
    store_path = data / "prefs.sqlite"

    before = {}
    kills = restarts = checks = failed = 0
    played = 0
    start = time.monotonic()
    for n in range(args.kills):
        kill_after = rng.uniform(args.min_seconds, args.max_seconds)
        code, output = run_once(Path(args.binary), data, rng.randrange(1 << 31), kill_after,
                                work / "run.log")
        restarts += n > 0
        if code != -signal.SIGKILL:
            print(f"kill-loop: run {n} ended by itself with exit code {code}:\n{output[-2000:]}")
            failed += 1
            break
        kills += 1
        problems = []
        if STORE_ERROR.search(output):
            problems.append("the run reported a store error: " + STORE_ERROR.search(output).group(0))
        ends = LEVEL_LINE.findall(output)
        played += len(ends)
        # The bot numbers a level by its place in the order: the first level the restarted
        # game ends is the saved one.
        saved_place = before.get("levelIndex", 0) + 1
        if ends and int(ends[0][0]) != saved_place:
            problems.append(f"the restarted game played level {ends[0][0]} first, not the saved "
                            f"level {saved_place}")
        after = read_store(store_path)
        if after is None:
            problems.append("the store does not open or fails its integrity check")
            after = before
        else:
            problems += check(before, after, order)
        checks += 1
        if problems:
            failed += 1
            print(f"kill-loop: kill {n} after {kill_after:.2f} s:")
            for p in problems:
                print(f"kill-loop:   {p}")
            shutil.copy(work / "run.log", work / f"failed-run-{n}.log")
        before = after
    print(f"kill-loop: {kills} kills, {restarts} restarts, {checks - failed} of {checks} checks "
          f"passed; {played} level ends; the saved level went from 1 to {level_count(before)} "
          f"in {time.monotonic() - start:.0f} s (data: {data})")
    return 0 if failed == 0 and kills == args.kills else 1


if __name__ == "__main__":
    sys.exit(main())
