#!/usr/bin/python3
"""What a screen reader finds of the program's windows on the accessibility bus, and where the keys go.

  access.py walk TITLE              lists every control of the shown window titled TITLE that takes
                                    the focus, as role and name; fails when one has no name or no role
  access.py focused TITLE           prints the name of the control of that window that has the focus
  access.py round TITLE NAME...     presses Tab once for each name and checks that the focus goes
                                    from the first name through the others and back to the first
  access.py tab-to TITLE NAME       presses Tab until the control named NAME has the focus
  access.py name TITLE NAME         fails unless some part of the window is named NAME
  access.py name-starts TITLE TEXT  fails unless the name of some part of the window starts with TEXT
  access.py listen FILE             writes every change of a name or a text on the bus to FILE, a line
                                    each: the event, the role and the name of its source (a line break
                                    in it as \\n), until killed
"""
import sys
import time

import pyatspi
from gi.repository import Atspi

# Roles a control that takes the focus may not have: they tell a screen reader nothing.
NO_ROLE = {pyatspi.ROLE_INVALID, pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL,
           pyatspi.ROLE_REDUNDANT_OBJECT}


def fresh_desktop():
    desktop = pyatspi.Registry.getDesktop(0)
    desktop.set_cache_mask(Atspi.Cache.NONE)
    desktop.clear_cache()
    return desktop


def window(title, wait=10.0):
    end = time.time() + wait
    while True:
        desktop = fresh_desktop()
        for a in range(desktop.childCount):
            app = desktop.getChildAtIndex(a)
            if app is None:
                continue
            for w in range(app.childCount):
                win = app.getChildAtIndex(w)
                if win is not None and win.name == title and win.getState().contains(pyatspi.STATE_SHOWING):
                    return win
        if time.time() > end:
            raise SystemExit(f"access: no window {title!r} on the bus")
        time.sleep(0.1)


def parts(accessible):
    """Every part below accessible, depth first, in the order of the tree."""
    try:
        count = accessible.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = accessible.getChildAtIndex(i)
        except Exception:
            continue
        if child is None:
            continue
        yield child
        yield from parts(child)


def states(accessible):
    try:
        return accessible.getState()
    except Exception:
        return None


def controls(win):
    found = []
    for part in parts(win):
        s = states(part)
        if s and s.contains(pyatspi.STATE_FOCUSABLE) and s.contains(pyatspi.STATE_SHOWING) \
                and s.contains(pyatspi.STATE_VISIBLE):
            found.append(part)
    return found


def walk(title):
    win = window(title)
    bad = 0
    shown = controls(win)
    for c in shown:
        name, role = (c.name or "").strip(), c.getRole()
        problem = ""
        if not name:
            problem = "  <- no name"
        elif role in NO_ROLE:
            problem = "  <- no role"
        bad += bool(problem)
        print(f"{title}: {c.getRoleName()}: {name!r}{problem}")
    if not shown:
        print(f"access: the window {title!r} has no control that takes the focus", file=sys.stderr)
        return 1
    return 1 if bad else 0


# An item of a list keeps the focused state while it is the current one, also when the focus has
# gone on from the list; the list itself is what Tab stops at.
ITEMS = {pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_TREE_ITEM}


def focused_part(win):
    for part in parts(win):
        s = states(part)
        if s and s.contains(pyatspi.STATE_FOCUSED) and s.contains(pyatspi.STATE_FOCUSABLE) \
                and part.getRole() not in ITEMS:
            return part
    return None


def focused_name(title, wait=0.0):
    end = time.time() + wait
    while True:
        part = focused_part(window(title))
        if part is not None or time.time() >= end:
            return part.name if part is not None else "<nothing>"
        time.sleep(0.1)


def press_tab():
    from Xlib import X, XK, display
    from Xlib.ext import xtest

    d = display.Display()
    tab = d.keysym_to_keycode(XK.XK_Tab)
    xtest.fake_input(d, X.KeyPress, tab)
    xtest.fake_input(d, X.KeyRelease, tab)
    d.sync()


def tab_once(title, before):
    press_tab()
    now = before
    for _ in range(30):
        time.sleep(0.1)
        now = focused_name(title)
        if now != before:
            break
    return now


def round_of(title, names):
    seen = [focused_name(title, wait=3.0)]
    for _ in names:
        seen.append(tab_once(title, seen[-1]))
    wanted = list(names) + [names[0]]
    if seen != wanted:
        print(f"access: Tab in {title!r} went {seen!r}, not {wanted!r}", file=sys.stderr)
        return 1
    print(f"{title}: Tab goes {' > '.join(seen)}")
    return 0


def tab_to(title, name):
    now = focused_name(title, wait=3.0)
    for _ in range(40):
        if now == name:
            return 0
        now = tab_once(title, now)
    print(f"access: Tab in {title!r} never reaches {name!r}", file=sys.stderr)
    return 1


def has_name(title, name):
    for _ in range(50):
        if any(p.name == name for p in parts(window(title))):
            return 0
        time.sleep(0.1)
    names = [p.name for p in parts(window(title)) if p.name]
    print(f"access: nothing in {title!r} is named {name!r}; the names: {names!r}", file=sys.stderr)
    return 1


def has_name_starting(title, start):
    for _ in range(50):
        if any((p.name or "").startswith(start) for p in parts(window(title))):
            return 0
        time.sleep(0.1)
    names = [p.name for p in parts(window(title)) if p.name]
    print(f"access: nothing in {title!r} has a name that starts {start!r}; the names: {names!r}", file=sys.stderr)
    return 1


def listen(path):
    out = open(path, "w", buffering=1, encoding="utf-8")

    def heard(event):
        try:
            source = event.source
            role, name = source.getRoleName(), source.name
        except Exception:
            role, name = "?", "?"
        name = (name or "").replace("\\", "\\\\").replace("\n", "\\n")
        out.write(f"{event.type}\t{role}\t{name}\n")

    for kind in ("object:property-change:accessible-name", "object:property-change:accessible-description",
                 "object:text-changed", "object:announcement",
                 "object:state-changed:showing", "window:"):
        pyatspi.Registry.registerEventListener(heard, kind)
    out.write("listening\n")
    pyatspi.Registry.start()
    return 0


def main(args):
    if len(args) == 2 and args[0] == "walk":
        return walk(args[1])
    if len(args) == 2 and args[0] == "focused":
        print(focused_name(args[1], wait=3.0))
        return 0
    if len(args) >= 3 and args[0] == "round":
        return round_of(args[1], args[2:])
    if len(args) == 3 and args[0] == "tab-to":
        return tab_to(args[1], args[2])
    if len(args) == 3 and args[0] == "name":
        return has_name(args[1], args[2])
    if len(args) == 3 and args[0] == "name-starts":
        return has_name_starting(args[1], args[2])
    if len(args) == 2 and args[0] == "listen":
        return listen(args[1])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
