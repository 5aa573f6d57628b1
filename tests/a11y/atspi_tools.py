"""What a screen reader sees of the program, through the accessibility bus."""

import subprocess
import sys
import time

import pyatspi

APP_NAME = "Vanzo Quantovista"


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, probe, seconds=10.0):
    """Polls probe() until it gives something true; fails naming what was awaited."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            found = probe()
        except Exception:  # an object going away while it is read
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.05)


def start_program(path):
    program = subprocess.Popen([path])

    def application():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == APP_NAME:
                return app
        return None

    return program, wait_for("the program on the accessibility bus", application, 20)


def children(node):
    return [child for child in node if child is not None]


# The walks name roles as AT-SPI 2.46 (Debian 12) writes them; later releases write some
# differently ("button" for "push button"), so a role is recognised by its number.
_ROLES = {name: getattr(pyatspi, "ROLE_" + name.upper().replace(" ", "_"))
          for name in ("push button", "frame", "panel", "text", "radio button", "check box",
                       "dialog", "status bar", "notification", "menu item", "menu", "menu bar",
                       "label", "filler", "application", "window", "page tab")}


def role_name(node):
    role = node.getRole()
    for name, number in _ROLES.items():
        if role == number:
            return name
    return node.getRoleName()


def find_all(node, predicate):
    found = []

    def visit(current):
        if predicate(current):
            found.append(current)
        for child in children(current):
            visit(child)

    visit(node)
    return found


def find(node, role, name=None):
    """The first node of that role (and name) under node, or None."""
    matches = find_all(node,
                       lambda n: role_name(n) == role and (name is None or n.name == name))
    return matches[0] if matches else None


def window(app, name):
    return wait_for("the window " + repr(name),
                    lambda: next((w for w in children(app) if w.name == name), None))


def window_gone(app, name):
    wait_for("the window %r to close" % name,
             lambda: all(w.name != name for w in children(app)))


def actions(node):
    if "Action" not in pyatspi.listInterfaces(node):
        return []
    action = node.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def act(node, name):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            action.doAction(i)
            return
    raise Failure("%s %r offers no action %r (it has %s)" %
                  (role_name(node), node.name, name, actions(node)))


def has_state(node, state):
    return node.getState().contains(state)


def text_of(node):
    text = node.queryText()
    return text.getText(0, -1)


def menu_item(app, name):
    item = find(app, "menu item", name)
    check(item is not None, "no menu item " + repr(name))
    return item


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def focus_x_window(title):
    """Gives the keyboard to the X window of that title, as a click on its title bar would."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                           capture_output=True, text=True).stdout.split()
    check(found, "no X window titled " + repr(title))
    xdotool("windowfocus", "--sync", found[0])


def run(walk):
    """Runs walk() and reports its failure the way a test does."""
    try:
        walk()
    except Failure as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        sys.exit(1)
