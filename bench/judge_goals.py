#!/usr/bin/env python3
"""Passes bench/run's lines through and flags each figure that misses its goal.

A line states its goal as "goal OP LIMIT" (OP one of <=, <, >=, >). The figure judged is
the number just before "(goal ...)" when the goal follows it ("ratio 0.31 (goal <= 0.3)"),
else the first number after the line's last ": " ("... (s, goal < 2): 1.4 (1.3 .. 1.6)").
A missed goal gets " MISSED" at the end of its line; the count of goals met and missed
is printed last, and written to the file named by the first argument, if any.
"""
import re
import sys

NUMBER = r"-?[0-9][0-9,]*(?:\.[0-9]+)?"
GOAL = re.compile(r"goal (<=|>=|<|>) (" + NUMBER + ")")
BEFORE = re.compile("(" + NUMBER + r")[^0-9]*\((?:[^()]*, )?goal (?:<=|>=|<|>) " + NUMBER + r"[^()]*\)\s*$")


def number(text):
    return float(text.replace(",", ""))


def figure(line):
    before = BEFORE.search(line)
    if before:
        return number(before.group(1))
    if ": " not in line:
        return None
    after = re.search(NUMBER, line.rsplit(": ", 1)[1])
    return number(after.group(0)) if after else None


def met(value, op, limit):
    return {"<=": value <= limit, "<": value < limit, ">=": value >= limit, ">": value > limit}[op]


def main():
    counts = {"met": 0, "missed": 0}
    for line in sys.stdin:
        line = line.rstrip("\n")
        goal = GOAL.search(line)
        value = figure(line) if goal else None
        if goal and value is not None:
            ok = met(value, goal.group(1), number(goal.group(2)))
            counts["met" if ok else "missed"] += 1
            if not ok:
                line += " MISSED"
        print(line, flush=True)
    summary = "goals: %d met, %d missed" % (counts["met"], counts["missed"])
    print(summary)
    if len(sys.argv) > 1:
        with open(sys.argv[1], "w") as out:
            out.write(summary + "\n")


main()
