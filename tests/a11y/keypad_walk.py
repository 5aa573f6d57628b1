"""Walks every window as a screen reader user would, through the accessibility bus only: the
keys' names, the options' actions, keyboard presses, the about picture and the sunrise window.
Usage: keypad_walk.py PROGRAM (inside run_in_session.sh)."""

import sys
import time

import pyatspi

from atspi_tools import (act, actions, check, find, find_all, focus_x_window, has_state,
                         menu_item, role_name, run, start_program, text_of, wait_for, window,
                         window_gone, xdotool)

KEYPAD = "Vanzo Quantovista-Conversions Calculator "
SUNRISE = "Vanzo Quantovista-Sunrise Calculator"
ABOUT = "About Quantovista"

# Every key in the order of its picture box, as a screen reader names it; the caption drawn on
# it where that differs.
KEYS = [
    ("A", ""), ("B", ""), ("C", ""), ("D", ""), ("E", ""), ("F", ""),
    ("M", ""), ("L", ""), ("X", ""), ("V", ""), ("I", ""), ("Clear", "C"),
    ("Sine", "Sin"), ("Cosine", "Cos"), ("Tangent", "Tan"), ("Clear entry", "CE"),
    ("Pi", "PI"), ("Ounces to grams", "Oz-Gm"), ("Factorial", "X!"), ("Square root", "Sqr"),
    ("Reciprocal", "1/X"), ("Backspace", "BS"), ("Memory clear", "MC"),
    ("Pounds to kilograms", "Lb-Kg"), ("Square", "X^2"), ("Cube", "X^3"), ("Power", "X^Y"),
    ("Divide", "/"), ("Memory recall", "MR"), ("Gallons to litres", "Gal-Ltr"),
    ("7", ""), ("8", ""), ("9", ""), ("Multiply", "X"), ("Memory store", "MS"),
    ("Miles to kilometres", "Mi-Km"), ("4", ""), ("5", ""), ("6", ""), ("Subtract", "-"),
    ("Memory add", "M+"), ("Inches to centimetres", "In-Cm"), ("1", ""), ("2", ""), ("3", ""),
    ("Add", "+"), ("Memory subtract", "M-"), ("Fahrenheit to Celsius", "F - C"),
    ("Change sign", "+/-"), ("0", ""), ("Decimal point", "."), ("Equals", "="),
]
INVERSE = {
    "Sine": ("Arc sine", "Asn"), "Cosine": ("Arc cosine", "Acs"),
    "Tangent": ("Arc tangent", "Atn"), "Ounces to grams": ("Grams to ounces", "Gm-Oz"),
    "Pounds to kilograms": ("Kilograms to pounds", "Kg-Lb"),
    "Gallons to litres": ("Litres to gallons", "Ltr-Gal"),
    "Miles to kilometres": ("Kilometres to miles", "Km-Mi"),
    "Inches to centimetres": ("Centimetres to inches", "Cm-In"),
    "Fahrenheit to Celsius": ("Celsius to Fahrenheit", "C - F"),
}


def keypad_keys(keypad):
    return [b for b in find_all(keypad, lambda n: role_name(n) == "push button")
            if b.name != "About Quantovista"]


def walk_keypad(app):
    act(menu_item(app, "Conversions"), "Press")
    keypad = window(app, KEYPAD)
    check(role_name(keypad) == "frame", "the keypad is a " + role_name(keypad))
    keys = keypad_keys(keypad)
    shown = [(k.name, k.description) for k in keys]
    check(shown == KEYS, "key names and captions: %s" % shown)
    for key in keys[:11]:
        check(not has_state(key, pyatspi.STATE_SENSITIVE), key.name + " is usable in decimal mode")
    check(has_state(keys[12], pyatspi.STATE_SENSITIVE), "Sine is not usable in decimal mode")
    for group in ("Radix", "Angle unit"):
        check(find(keypad, "panel", group) is not None, "no group named " + group)

    display = find(keypad, "text", "Display")
    check(display is not None and display.description == "",
          "the display's name and description: %r" % (display and display.description))
    key = {k.name: k for k in keys}
    option = {o.name: o for o in find_all(keypad, lambda n: role_name(n) in
                                          ("radio button", "check box"))}

    def press(*names):
        for name in names:
            act(key[name], "Press")

    def shows(text):
        wait_for("the display to show %r (it shows %r)" % (text, text_of(display)),
                 lambda: text_of(display) == text)

    # The options' own action must do what a click does.
    check(actions(option["Hex"])[0] == "Toggle", "Hex offers %s" % actions(option["Hex"]))
    press("1", "5")
    act(option["Hex"], "Toggle")
    shows("F")
    check(has_state(key["F"], pyatspi.STATE_SENSITIVE), "F is not usable in hexadecimal mode")
    check(not has_state(key["Sine"], pyatspi.STATE_SENSITIVE), "Sine is usable in hexadecimal")
    press("C", "F")
    shows("FCF")
    act(option["Dec"], "Toggle")
    shows("4047")

    press("Clear", "3", "0", "Sine")
    shows("0.5")
    act(option["Rad"], "Toggle")
    press("Clear", "3", "0", "Sine")
    shows("-0.988031624092862")
    act(option["Deg"], "Toggle")

    act(option["Inv"], "Toggle")
    wait_for("the nine keys to be relabelled",
             lambda: all(find(keypad, "push button", name[0]) is not None
                         for name in INVERSE.values()))
    for plain, (name, caption) in INVERSE.items():
        relabelled = find(keypad, "push button", name)
        check(relabelled.description == caption, "%s shows %r" % (name, relabelled.description))
    act(option["Inv"], "Toggle")
    wait_for("the captions to come back", lambda: find(keypad, "push button", "Sine") is not None)

    # The keyboard: Space on a focused key presses it and hands the focus to the display; Tab
    # enters the radix options at the checked one, and an arrow there selects the next.
    focus_x_window(KEYPAD)
    press("Clear", "6", "0")
    key["Cosine"].queryComponent().grabFocus()
    wait_for("Cosine to have the focus", lambda: has_state(key["Cosine"], pyatspi.STATE_FOCUSED))
    xdotool("key", "space")
    shows("0.500000000000001")
    wait_for("the display to take the focus back",
             lambda: has_state(display, pyatspi.STATE_FOCUSED))
    xdotool("key", "Tab")
    wait_for("Tab to land on the checked radix option",
             lambda: has_state(option["Dec"], pyatspi.STATE_FOCUSED))
    xdotool("key", "Left")
    shows("1")
    check(has_state(option["Hex"], pyatspi.STATE_CHECKED), "Left did not select Hex")
    act(option["Dec"], "Toggle")

    measure_long_numeral(keypad, key, option, display, shows)

    # The about picture: named, focusable and pressable, and it opens the about box modally.
    about_picture = find(keypad, "push button", "About Quantovista")
    check(about_picture is not None and has_state(about_picture, pyatspi.STATE_FOCUSABLE),
          "the about picture is no focusable button")
    act(about_picture, "Press")
    about = window(app, ABOUT)
    check(role_name(about) == "dialog", "the about window is a " + role_name(about))
    act(find(about, "push button", "Close"), "Press")
    window_gone(app, ABOUT)


def measure_long_numeral(keypad, key, option, display, shows):
    """With the largest Roman numeral shown and a listener for text changes attached, times a
    key press from the assistive technology's call to its return; prints, asserts nothing."""
    changes = []
    listener = lambda event: changes.append((event.type, event.detail1, event.detail2))
    pyatspi.Registry.registerEventListener(listener, "object:text-changed")
    try:
        act(key["Clear"], "Press")
        for digit in "2147483647":
            act(key[digit], "Press")
        started = time.monotonic()
        act(option["Rom"], "Toggle")
        switched = time.monotonic() - started
        wait_for("the numeral of 2147483647",
                 lambda: display.queryText().characterCount == 2147490, 30)
        timings = []
        for _ in range(5):
            started = time.monotonic()
            act(key["I"], "Press")
            timings.append(time.monotonic() - started)
            started = time.monotonic()
            act(key["Backspace"], "Press")
            timings.append(time.monotonic() - started)
        check(display.queryText().characterCount == 2147490, "I and Backspace changed the length")
        check(display.queryText().getText(2147480, 2147490) == "MMMDCXLVII",
              "the numeral's end reads " + display.queryText().getText(2147480, 2147490))
        timings.sort()
        print("key press with 2,147,490 Roman letters shown, text-change listener attached: "
              "median %.1f ms, slowest %.1f ms; switching the display to Roman %.0f ms"
              % (1000 * timings[len(timings) // 2], 1000 * timings[-1], 1000 * switched))
        act(key["Clear"], "Press")
        act(option["Dec"], "Toggle")
        shows("0")  # "0." read as a Roman numeral is 0
    finally:
        pyatspi.Registry.deregisterEventListener(listener, "object:text-changed")


def walk_main(app):
    main = window(app, "Vanzo Quantovista")
    typed = find(main, "text", "Input:")
    result = find(main, "text", "Output:")
    check(typed is not None and result is not None, "the main window's fields have no names")
    focus_x_window("Vanzo Quantovista")
    wait_for("the input line to have the focus", lambda: has_state(typed, pyatspi.STATE_FOCUSED))
    xdotool("type", "2+3")
    xdotool("key", "Return")
    wait_for("the result 5", lambda: text_of(result) == "5")
    # The focus stays in the input line; the result is told through a notice of a status bar.
    def announced(text):
        return any(n.name == text and role_name(n.parent) == "status bar"
                   for n in find_all(main, lambda n: role_name(n) == "notification"))

    wait_for("the result to be announced", lambda: announced("5"))
    act(find(main, "push button", "Change"), "Press")
    wait_for("the angle unit to be announced", lambda: announced("Radians"))


def walk_sunrise(app):
    act(menu_item(app, "Sunrise/Sunset"), "Press")
    sunrise = window(app, SUNRISE)
    check(role_name(sunrise) == "frame", "the sunrise window is a " + role_name(sunrise))
    check(find(sunrise, "panel", "Sun") is not None, "no group named Sun")
    close = find(sunrise, "push button", "Close")
    check(close is not None and "Press" in actions(close), "Close cannot be pressed")
    act(close, "Press")
    window_gone(app, SUNRISE)


def main():
    program, app = start_program(sys.argv[1])
    try:
        window(app, "Vanzo Quantovista")
        walk_main(app)
        walk_keypad(app)
        walk_sunrise(app)
        print("accessibility walk: every window passed")
    finally:
        program.terminate()
        program.wait(10)


if __name__ == "__main__":
    run(main)
