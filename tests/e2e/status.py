# SPDX-License-Identifier: MIT
# status.py -- the end-to-end tests' reader of the game's status lines (--status FILE): waits
# for a line that meets conditions, or checks one line against them
#
#   status.py wait FILE OFFSET SECONDS PID CONDITION...
#       follows FILE from byte OFFSET until a whole line meets every condition; prints the
#       offset after it and the line. Fails (status 1) when the game PID ends first or the
#       time is up, naming the last line seen.
#   status.py check LINE-FILE CONDITION...
#       the line in LINE-FILE meets every condition.
#
# Conditions: phase=NAME, frame>=N, turn>=N (turns of the main loop: a replay's last read is
# read in the turn numbered as its reads), cursor=X,Y, and state=FILE: the balls (a wildcard as any
# wildcard), colours, score, best score, selection and cursor of the last state line that
# pelloran-replay wrote into FILE; and last: the line is the last one written so far.
import json
import os
import sys
import time

FIELDS = ("colour", "score", "hiScore", "selected", "selectedIndex", "moving", "cursor")


def last_state(path):
    with open(path) as f:
        states = [json.loads(line) for line in f if line.startswith('{"iteration"')]
    if not states:
        raise ValueError(f"{path}: no state line")
    return states[-1]


def parse(conditions):
    parsed = []
    for c in conditions:
        if c == "last":
            parsed.append((c, None))
        elif c.startswith(("frame>=", "turn>=")):
            name, value = c.split(">=", 1)
            parsed.append((name + ">=", int(value)))
        elif "=" in c:
            name, value = c.split("=", 1)
            if name == "state":
                parsed.append((name, last_state(value)))
            elif name == "cursor":
                parsed.append((name, [int(v) for v in value.split(",")]))
            elif name == "phase":
                parsed.append((name, value))
            else:
                raise ValueError(f"unknown condition {c}")
        else:
            raise ValueError(f"unknown condition {c}")
    return parsed


def unmet(line, conditions):
    """What of the conditions the status line does not meet, or an empty list."""
    problems = []
    for name, want in conditions:
        if name == "last":
            continue
        if name.endswith(">="):
            if line[name[:-2]] < want:
                problems.append(f"{name[:-2]} {line[name[:-2]]} < {want}")
        elif name == "state":
            for f in FIELDS:
                if line[f] != want[f]:
                    problems.append(f"{f} {line[f]}, the replay has {want[f]}")
            for i, (got, ball) in enumerate(zip(line["ball"], want["ball"])):
                if got != ball and not (got >= 8 and ball >= 8):
                    problems.append(f"cell {i}: ball {got}, the replay has {ball}")
        elif line[name] != want:
            problems.append(f"{name} {line[name]}, not {want}")
    return problems


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def summary(line):
    if line is None:
        return "no status line"
    return (f"frame {line['frame']} turn {line['turn']} phase {line['phase']} cursor {line['cursor']} "
            f"score {line['score']} balls {line['ballCount']}")


def wait(path, offset, seconds, pid, conditions):
    deadline = time.monotonic() + seconds
    buffered, last = b"", None
    while True:
        running = alive(pid)  # asked first: lines written before the end still count
        try:
            with open(path, "rb") as f:
                f.seek(offset + len(buffered))
                buffered += f.read()
        except FileNotFoundError:
            pass
        only_last = ("last", None) in conditions
        while b"\n" in buffered:
            raw, buffered = buffered.split(b"\n", 1)
            offset += len(raw) + 1
            last = json.loads(raw)
            if only_last and b"\n" in buffered:
                continue
            if not unmet(last, conditions):
                print(offset)
                print(raw.decode())
                return 0
        if not running:
            print(f"the game ended; the last status line: {summary(last)}", file=sys.stderr)
            return 1
        if time.monotonic() > deadline:
            why = "; ".join(unmet(last, conditions)[:4]) if last else ""
            print(f"not within {seconds} s; the last status line: {summary(last)}"
                  + (f" ({why})" if why else ""), file=sys.stderr)
            return 1
        time.sleep(0.02)


def main(argv):
    try:
        if len(argv) >= 6 and argv[1] == "wait":
            return wait(argv[2], int(argv[3]), float(argv[4]), int(argv[5]), parse(argv[6:]))
        if len(argv) >= 3 and argv[1] == "check":
            with open(argv[2]) as f:
                line = json.loads(f.read())
            problems = unmet(line, parse(argv[3:]))
            if problems:
                print("; ".join(problems[:6]), file=sys.stderr)
                return 1
            return 0
    except (OSError, ValueError, KeyError) as e:
        print(f"status.py: {e}", file=sys.stderr)
        return 2
    print("usage: status.py wait FILE OFFSET SECONDS PID CONDITION... | "
          "check LINE-FILE CONDITION...", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
