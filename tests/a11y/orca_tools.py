"""Orca as a test's listener: a private Orca whose speech goes to its debug log, and keys pressed
with xdotool whose speech is awaited there, the time from each key to its speech measured."""

import datetime
import os
import re
import subprocess
import sys
import time

from atspi_tools import Failure, check, wait_for, xdotool

HERE = os.path.dirname(os.path.abspath(__file__))

# Longer than this, an utterance is no longer "short" (a value, a field and its name).
LONGEST_UTTERANCE = 300

# Under load (four busy processes on two cores) Orca may take seconds; only a failure waits
# this long.
PATIENCE = 60

UTTERANCE = re.compile(r"^(\d\d):(\d\d):(\d\d)\.(\d+) - SPEECH OUTPUT: '(.*)' ?\{")
OPENED = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - SPEECH OUTPUT: '")
# What Orca logs once it listens: Orca 43 "Startup complete", Orca 48 as it enters its loop.
STARTED = re.compile(r"Startup complete|ORCA: Starting Atspi main event loop")


class Orca:
    """Starts a private Orca (private_orca.py) and reads what it says from its log."""

    def __init__(self, log):
        self.log = log
        # A log left by an earlier run says "Startup complete" before this Orca has started (it
        # takes seconds under load): keys sent then are never heard.
        if os.path.exists(log):
            os.remove(log)
        self.process = subprocess.Popen([sys.executable, os.path.join(HERE, "private_orca.py"),
                                         log], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.mark = 0
        self.slowest = (0.0, "")
        wait_for("Orca to start", lambda: os.path.exists(log) and
                 any(STARTED.search(line) for line in open(log, errors="replace")), PATIENCE)

    def major_version(self):
        """Orca's major version, from what it logs as it starts."""
        with open(self.log, encoding="utf-8", errors="replace") as log:
            found = re.search(r"(?:Launching version|Orca version) (\d+)", log.read())
        check(found is not None, "Orca's log names no version")
        return int(found.group(1))

    def times_recall_is_said(self):
        """How often Orca says an expression that Up or Down put into a line: Orca 43 reads the
        line at the new caret, or hears the program's announcement where the caret stays; Orca
        48 first speaks any text inserted on Up or Down, in every application, and then the
        same."""
        return 1 if self.major_version() < 48 else 2

    def hear_menu(self, first_item, window):
        """Waits until Orca has said a menu's first item and, where it then says the window
        again (Orca 43; Orca 48 does not), the window too: a key sent before that reaches Orca
        while it still takes the menu for open."""
        if self.major_version() < 48:
            self.hear_in_order(first_item, window)
        else:
            self.hear(first_item)

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(5)

    def utterances(self):
        """Every (time, text) Orca has said, in order; the time is today's, as Orca logs it. An
        utterance over several lines is one, its lines joined by blanks."""
        said = []
        today = datetime.date.today()
        pending = None
        with open(self.log, encoding="utf-8", errors="replace") as lines:
            for raw in lines:
                raw = raw.rstrip("\n")
                if pending is not None and raw.startswith(" "):
                    line = pending + " " + raw.strip()  # Orca indents a message's next lines
                else:
                    line = raw
                pending = None
                found = UTTERANCE.match(line)
                if found:
                    h, m, s, fraction, text = found.groups()
                    at = datetime.datetime.combine(today, datetime.time(
                        int(h), int(m), int(s), int(fraction[:6].ljust(6, "0"))))
                    said.append((at, text))
                elif OPENED.match(line):
                    pending = line
        return said

    def tail(self, lines=40):
        """The end of Orca's debug log, for a failure's report."""
        with open(self.log, encoding="utf-8", errors="replace") as log:
            return "".join(log.readlines()[-lines:])

    def texts(self):
        return [text for _, text in self.utterances()]

    def since_mark(self):
        return self.texts()[self.mark:]

    def set_mark(self):
        self.mark = len(self.utterances())

    def hear(self, what, pressed=None, label=""):
        """Waits until Orca, since the mark, says an utterance matching what (a regular
        expression matched against the whole utterance, Orca's closing "." allowed) and returns
        the utterances since the mark. With pressed (the time a key was sent), the time to the
        speech counts towards the slowest key-to-speech time."""
        pattern = re.compile(r"(?:%s)\.?" % what)

        def found():
            for at, text in self.utterances()[self.mark:]:
                if pattern.fullmatch(text):  # a key echo keeps its trailing blank
                    return at
            return None

        at = wait_for("Orca to say %r (it said %s)" % (what, self.since_mark()), found, PATIENCE)
        if pressed is not None:
            delay = (at - pressed).total_seconds()
            if delay > self.slowest[0]:
                self.slowest = (delay, label or what)
        return self.since_mark()

    def hear_in_order(self, *patterns):
        """Waits until Orca, since the mark, has said utterances matching the patterns in this
        order; returns the utterances since the mark."""
        wait_for("Orca to say %s in this order (it said %s)" % (patterns, self.since_mark()),
                 lambda: said_in_order(self.since_mark(), *patterns), PATIENCE)
        return self.since_mark()

    def press(self, key, then, label=None):
        """Presses key (an xdotool key name, or "type:text") and waits to hear then."""
        self.set_mark()
        pressed = datetime.datetime.now()
        if key.startswith("type:"):
            xdotool("type", "--delay", "50", key[5:])
        else:
            xdotool("key", key)
        return self.hear(then, pressed, label or key)

    def check_all_short(self):
        """Nothing said may run long, nor carry the notice role's word."""
        for text in self.texts():
            check(len(text) <= LONGEST_UTTERANCE,
                  "Orca said %d characters at once: %r..." % (len(text), text[:80]))
            check(not text.startswith("notification"), "Orca said %r" % text)

    def report(self, walk):
        delay, key = self.slowest
        print("%s: Orca said %d utterances, the longest %d characters; slowest key to speech "
              "%.0f ms (%s)" % (walk, len(self.texts()), max(map(len, self.texts()), default=0),
                                1000 * delay, key))


# Where Orca 43 (Debian 12) and Orca 48 (Debian 13) say the same thing in other words, the walks
# accept either: the role of a push button, and the echo of a typed symbol.
BUTTON = r"(?:push )?button"


def option(name):
    """A checked option button as Orca says it: Orca 43 its name alone, Orca 48 with its state."""
    return r"%s(?: selected radio button)?" % name


def echo(symbol):
    """What Orca says for a typed symbol: Orca 43 its name ("right paren "), Orca 48 itself."""
    names = {")": "right paren", "(": "left paren", "/": "slash", ".": "dot", "+": "plus"}
    return r"(?:%s |%s)" % (names[symbol], re.escape(symbol))


def said_in_order(said, *patterns):
    """True when utterances matching the patterns come in this order within said."""
    at = 0
    for what in patterns:
        pattern = re.compile(r"(?:%s)\.?" % what)
        while at < len(said) and not pattern.fullmatch(said[at]):
            at += 1
        if at == len(said):
            return False
        at += 1
    return True


def settle():
    """Gives Orca a moment in which nothing is expected: only for checks that something is not
    said, which no signal can announce."""
    time.sleep(1.0)


__all__ = ["BUTTON", "Orca", "Failure", "echo", "option", "said_in_order", "settle"]
