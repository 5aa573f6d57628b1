"""A screen reader user walks one window by keyboard alone while a private Orca listens, and the
walk checks what Orca says: every value whole and once, nothing long, every change heard.
Usage: orca_walk.py PROGRAM LOG main|keypad|sunrise|about (inside run_in_session.sh
--own-processes)."""

import re
import sys

from atspi_tools import (Failure, check, find, focus_x_window, run, start_program, text_of,
                         window, window_gone, xdotool)
from orca_tools import BUTTON, Orca, echo, option, said_in_order, settle

MAIN = "Vanzo Quantovista"
KEYPAD = "Vanzo Quantovista-Conversions Calculator "
SUNRISE = "Vanzo Quantovista-Sunrise Calculator"
ABOUT = "About Quantovista"


def start_at_main(orca, app):
    """The program's first window, in the focus and heard."""
    window(app, MAIN)
    focus_x_window(MAIN)
    orca.hear(r"Input: text")


def open_keypad(orca, app):
    """The keypad opened from the main window by its shortcut, its display heard."""
    start_at_main(orca, app)
    xdotool("key", "ctrl+c")
    window(app, KEYPAD)
    focus_x_window(KEYPAD)
    orca.hear(r"Display read only text")


def walk_main(orca, app):
    start_at_main(orca, app)
    xdotool("type", "--delay", "50", "sin(30)")
    orca.hear(echo(")"))  # Orca's echo of the last key typed
    orca.press("Return", r"0\.5", "Return: the result")
    # Tab selects the whole field, which is read from Qt's runs of text attributes.
    said = orca.press("Tab", r"0\.5 selected", "Tab to the output")
    check("0. selected." not in said, "the output was heard without its last character")
    orca.press("shift+Tab", r"sin\(30\) selected", "Shift+Tab to the input")

    # A button puts its text into the line and the focus back there; the text is said.
    orca.press("Tab", r"Output: read only text")
    orca.press("Tab", r"1 / x " + BUTTON)
    orca.press("space", r"1/\(", "Space on a token button")
    orca.press("Tab", r"Output: read only text")
    orca.press("Tab", r"1 / x " + BUTTON)
    orca.press("Tab", r"Ans " + BUTTON)
    orca.press("Return", r"Ans", "Enter on a token button")

    # Word by word to the end of the line, where Qt's own answer to "which word" never came
    # back; the program must go on answering.
    orca.press("ctrl+Left", r"[^ ].*")
    orca.press("ctrl+Right", r"[^ ].*", "Ctrl+Right to the end of the line")
    xdotool("key", "ctrl+a")
    xdotool("type", "--delay", "50", "1/0")
    orca.hear(r"0 ?")  # the echo of the last key, with a blank in Orca 43
    orca.press("Return", r"Error", "Return: an error")
    orca.press("Tab", r"Error selected", "Tab to the error")

    # The history: Up brings back the expression before the one the line holds, heard whole
    # and once.
    orca.press("shift+Tab", r"1/0 selected")
    said = orca.press("Up", r"sin\(30\)", "Up: the expression before")
    settle()
    said = orca.since_mark()
    check(len([s for s in said if re.fullmatch(r"sin\(30\)\.?", s)]) ==
          orca.times_recall_is_said(), "the recalled text, not once: %s" % said)
    orca.press("Up", r"No earlier expression", "Up at the oldest")

    # Between expressions as long as each other the caret does not move, and the recalled text
    # must still be heard, once.
    for typed, result in (("12", r"12"), ("13", r"13")):
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "50", typed)
        orca.hear(typed[-1] + " ?")
        orca.press("Return", result)
    for key, recalled in (("Up", "12"), ("Down", "13")):
        orca.press(key, recalled, key + " to an expression of the same length")
        settle()
        said = orca.since_mark()
        check(len([s for s in said if re.fullmatch(recalled + r"\.?", s)]) ==
              orca.times_recall_is_said(), "%s: the recalled text, not once: %s" % (key, said))


def walk_keypad(orca, app):
    open_keypad(orca, app)

    # Enter on the display is "=", and says so when there is nothing to calculate; C says that
    # Inv stays on.
    for key, heard in (("Escape", r"0\."), ("1", r"1"), ("2", r"12"), ("plus", r"12"),
                       ("3", r"3"), ("equal", r"15"), ("Return", r"Nothing to calculate"),
                       ("Escape", r"0\."), ("1", r"1"),
                       ("2", r"12"), ("period", r"12 point"), ("ctrl+s", r"Memory 12"),
                       ("ctrl+i", r"Inv on"), ("Escape", r"0\., Memory 0, Inv still on"),
                       ("period", r"point"), ("5", r"\.5"), ("s", r"30, Inv off")):
        orca.press(key, heard)

    # A radix change refused while an error shows, and why; the check and the focus stay on the
    # mode in force, and after C the keys are those of that mode alone.
    for key, heard in (("Escape", r"0\."), ("1", r"1"), ("slash", r"1"), ("0", r"0"),
                       ("equal", r"ERROR - .*"), ("Tab", option("Dec"))):
        orca.press(key, heard)
    for key in ("Left", "Right"):
        said = orca.press(key, r"Radix unchanged: clear the error first", key + ": a refused radix")
        check(not any(s.startswith(("Hex", "Oct")) for s in said), "%s moved: %s" % (key, said))
    orca.press("shift+Tab", r"Display read only text")
    for key, heard in (("Escape", r"0\."), ("1", r"1"), ("5", r"15"),
                       ("a", r"A: not in Decimal mode"), ("s", r"0\.258819045102521")):
        orca.press(key, heard, "typed after C: " + key)

    # The caret keys move through the display, heard as in any text field.
    orca.press("Escape", r"0\.")
    orca.press("type:15", r"15")
    for key, heard in (("Home", r"1"), ("Right", r"5"), ("End", r"blank"),
                       ("ctrl+Left", r"15?")):  # the word, or its part Orca passed
        orca.press(key, heard, key + " in the display")
    # Its menu opens from the keyboard and is heard; a paste chosen there is heard once.
    # Orca says the menu's first item, then the window again; keys sent before it has said both
    # may reach it while it still takes the menu for open.
    orca.press("shift+F10", r"Copy", "Shift+F10: the display's menu")
    orca.hear_menu(r"Copy", KEYPAD + r" frame")
    orca.press("Escape", r"escape ?")
    orca.press("Tab", option("Dec"))
    orca.press("shift+Tab", r"Display read only text")
    xdotool("key", "ctrl+c")  # copies 15, silently
    orca.press("Escape", r"0\.")
    orca.press("Menu", r"Copy")
    orca.hear_menu(r"Copy", KEYPAD + r" frame")
    orca.press("Down", r"Paste")
    orca.press("Return", r"15", "Paste from the menu")
    settle()
    said = orca.since_mark()
    check(len([s for s in said if re.fullmatch(r"15\.?", s)]) == 1, "the paste twice: %s" % said)

    # A key that the mode leaves enabled without effect says why, pressed as typed; Enter on a
    # focused key presses that key, not "=".
    orca.press("Tab", option("Dec"))
    orca.press("Left", r"F")
    orca.press("shift+Tab", r"Display read only text")
    orca.press("period", r"Decimal point: not in Hex mode", "typed .")
    orca.press("Tab", option("Hex"))
    orca.press("Tab", option("Deg"))
    orca.press("Tab", r"Inv.*")
    for key, name in (("Tab", "A"), ("Right", "B"), ("Right", "C"), ("Right", "D"),
                      ("Right", "E"), ("Down", "Reciprocal"), ("Down", "Power"), ("Down", "9"),
                      ("Down", "6"), ("Down", "3"), ("Down", "Decimal point")):
        orca.press(key, name + " " + BUTTON + ".*")
    orca.press("Return", r"Decimal point: not in Hex mode", "Enter on the decimal point")
    orca.press("Tab", option("Hex"))
    orca.press("Right", r"15")
    orca.press("shift+Tab", r"Display read only text")
    orca.press("Escape", r"0\.")

    # Space on a key hands the focus to the display, which is read once, briefly.
    for key, heard in (("3", r"3"), ("0", r"30"), ("Tab", option("Dec")), ("Tab", option("Deg")),
                       ("Tab", r"Inv.*"), ("Tab", r"Clear " + BUTTON + ".*"),
                       ("Tab", r"Sine " + BUTTON + ".*")):
        orca.press(key, heard)
    said = orca.press("space", r"0\.5", "Space on Sine")
    settle()
    said = orca.since_mark()
    check(said_in_order(said, r"Display read only text", r"0\.5"), "Sine: %s" % said)
    check(len([s for s in said if re.fullmatch(r"0\.5\.?", s)]) == 1, "0.5 twice: %s" % said)
    check(not any("Calculator Output Window" in s for s in said), "the tooltip: %s" % said)

    # A Roman numeral of millions of letters is told counted, at the display too.
    orca.press("Escape", r"0\.")
    xdotool("type", "--delay", "50", "2147483647")
    orca.hear(r"2147483647")
    orca.press("Tab", option("Dec"))
    orca.press("Left", r"7FFFFFFF")
    counted = r"2147483 times M DCXLVII, 2147490 characters"
    orca.press("Left", counted, "Left: the display to Roman")
    said = orca.press("shift+Tab", counted, "Shift+Tab to the long display")
    check(said_in_order(said, r"Display read only text", r"M+DCXLVII", counted),
          "the long display: %s" % said)
    orca.press("Tab", option("Rom"))
    orca.press("Right", r"7FFFFFFF")
    orca.press("Right", r"2147483647")
    orca.press("shift+Tab", r"Display read only text")
    orca.press("Escape", r"0\.")
    orca.press("1", r"1")
    orca.press("ctrl+o", r"28\.3495\d*", "Ctrl+O: ounces to grams")


def walk_sunrise(orca, app):
    start_at_main(orca, app)
    orca.press("alt+c", r".*Standard.*", "Alt+C: the Calculators menu")
    orca.press("Down", r".*Sunrise/Sunset.*")
    xdotool("key", "Return")
    sunrise = window(app, SUNRISE)
    focus_x_window(SUNRISE)
    # Orca 43 reads the focused field as the window opens. Orca 48 may take the new focus
    # silently, when it handles the key that opened the window after the window itself; the walk
    # comes back to the latitude from the next field, which both read.
    orca.hear(re.escape(SUNRISE) + r" frame")
    orca.press("Tab", r".*Longitude.*")
    said = orca.press("shift+Tab", r"30\.05 selected", "Shift+Tab to the latitude")
    check(not any(re.fullmatch(r"30\.0\.?", s) for s in said),
          "the latitude was heard without its last character: %s" % said)

    xdotool("key", "ctrl+a")
    orca.press("type:40,7", r"Latitude not a number: times not updated", "typing 40,7")
    xdotool("key", "BackSpace", "BackSpace")
    orca.press("type:.7", r"Sunrise .+, noon .+, sunset .+", "typing the latitude again")

    results = {name: find(sunrise, "text", name) for name in ("Sunrise", "Noon", "Sunset")}
    check(all(results.values()), "the results are no named fields: %s" % results)
    for heard in (r".*Longitude.*", r".*Time Zone.*", r".*Savings.*", r".*Day\b.*"):
        orca.press("Tab", heard)
    # Tab goes through the day's parts first, as in every Qt date field: month, year.
    orca.press("Tab", r"[^ ].*")
    orca.press("Tab", r"[^ ].*")
    for name, field in results.items():
        orca.press("Tab", name + r" read only text", "Tab to " + name)
        orca.hear_in_order(name + r" read only text", re.escape(text_of(field)) + ".*")


def walk_about(orca, app):
    open_keypad(orca, app)
    orca.press("shift+Tab", r"About Quantovista " + BUTTON + ".*")
    orca.press("Return", r".*Close " + BUTTON + ".*", "Return on the about picture")
    window(app, ABOUT)
    xdotool("key", "Return")
    window_gone(app, ABOUT)
    # Without a window manager nothing gives the keypad its focus back; a desktop would. The
    # focus is where it was: on the picture that opened the window (Enter on it is no "=").
    focus_x_window(KEYPAD)
    orca.hear(r"About Quantovista " + BUTTON + ".*")


WALKS = {"main": walk_main, "keypad": walk_keypad, "sunrise": walk_sunrise,
         "about": walk_about}


def main():
    program_path, log, which = sys.argv[1], sys.argv[2], sys.argv[3]
    orca = Orca(log)
    program = None
    try:
        program, app = start_program(program_path)
        WALKS[which](orca, app)
        orca.check_all_short()
        orca.report(which)
    except Failure:
        print("The end of Orca's log (%s):\n%s" % (log, orca.tail()), file=sys.stderr)
        raise
    finally:
        if program is not None:
            program.terminate()
            program.wait(10)
        orca.stop()


if __name__ == "__main__":
    run(main)
