"""A screen reader user at the keypad: with Orca running (its speech switched off, so it writes
what it would say to its debug log), types 1 2 + 3 = with the display focused and expects to
hear 15; then moves to the radix options and selects hexadecimal and expects to hear F.
Usage: orca_walk.py PROGRAM LOG (inside run_in_session.sh)."""

import os
import re
import subprocess
import sys
import time

from atspi_tools import (check, focus_x_window, run, start_program, wait_for, window, xdotool)

KEYPAD = "Vanzo Quantovista-Conversions Calculator "

# Orca writes its log through a buffered file that is lost when it is stopped; line buffering
# keeps every line.
ORCA = """
import builtins, runpy, sys
opened = builtins.open
def line_buffered(file, mode="r", *args, **kwargs):
    if "w" in mode and not args and "buffering" not in kwargs:
        kwargs["buffering"] = 1
    return opened(file, mode, *args, **kwargs)
builtins.open = line_buffered
sys.argv = ["orca", "--replace", "--disable", "speech", "--disable", "braille",
            "--debug-file", sys.argv[1]]
runpy.run_path("/usr/bin/orca", run_name="__main__")
"""


def spoken(log):
    with open(log, encoding="utf-8", errors="replace") as lines:
        return [m.group(1) for m in (re.search(r"SPEECH OUTPUT: '(.*?)' ?\{", line) for line in lines)
                if m]


def hears(log, after, pattern):
    """Waits until Orca says something matching pattern after its len(after)-th utterance."""
    def said():
        news = spoken(log)[len(after):]
        return any(re.search(pattern, text) for text in news) and news
    return wait_for("Orca to say %r (it said %s)" % (pattern, spoken(log)[len(after):]), said, 20)


def main():
    program_path, log = sys.argv[1], sys.argv[2]
    orca = subprocess.Popen([sys.executable, "-c", ORCA, log],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    program = None
    try:
        wait_for("Orca to start", lambda: os.path.exists(log) and
                 any("Startup complete" in line for line in open(log, errors="replace")), 30)
        program, app = start_program(program_path)
        window(app, "Vanzo Quantovista")
        focus_x_window("Vanzo Quantovista")
        xdotool("key", "ctrl+c")
        window(app, KEYPAD)
        focus_x_window(KEYPAD)
        hears(log, [], r"Display")  # the focus starts on the display

        before = spoken(log)
        for key in ("1", "2", "plus", "3", "equal"):
            xdotool("key", key)
            time.sleep(0.3)
        said = hears(log, before, r"\b15\b")
        check(said.index(next(t for t in said if re.search(r"\b15\b", t))) >
              said.index(next(t for t in said if "equals" in t)),
              "15 was said before equals: %s" % said)

        before = spoken(log)
        xdotool("key", "Tab")
        xdotool("key", "Left")
        hears(log, before, r"\bF\b")
        print("Orca said: %s" % " | ".join(spoken(log)[-6:]))
    finally:
        if program is not None:
            program.terminate()
            program.wait(10)
        orca.terminate()
        try:
            orca.wait(10)
        except subprocess.TimeoutExpired:
            orca.kill()


if __name__ == "__main__":
    run(main)
