#!/usr/bin/python3
# Prints the texts of the message boxes that program PID shows, one a line, read through the
# accessibility bus; waits up to SECONDS (10 by default) for one to be there.
#   box-text.py PID [SECONDS]
import sys
import time

import pyatspi


def texts(node, out, depth=0):
    if depth > 12:
        return
    try:
        role = node.getRole()
        name = node.name or ""
    except Exception:
        return
    if role == pyatspi.ROLE_LABEL and name:
        out.append(name)
    try:
        children = list(node)
    except Exception:
        return
    for child in children:
        texts(child, out, depth + 1)


def boxes(pid):
    from gi.repository import Atspi

    found = []
    desktop = pyatspi.Registry.getDesktop(0)
    # Nothing kept from an earlier look: a box that came up since may not be in what was kept.
    desktop.set_cache_mask(Atspi.Cache.NONE)
    desktop.clear_cache()
    for app in desktop:
        try:
            if app is None or app.get_process_id() != pid:
                continue
        except Exception:
            continue
        for window in app:
            try:
                if window.getRole() not in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
                    continue
                if not window.getState().contains(pyatspi.STATE_SHOWING):
                    continue
            except Exception:
                continue
            out = []
            texts(window, out)
            found.extend(out)
    return found


def main():
    pid = int(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    end = time.monotonic() + seconds
    while True:
        found = boxes(pid)
        if found or time.monotonic() > end:
            break
        time.sleep(0.2)
    for text in found:
        print(text)
    return 0 if found else 1


sys.exit(main())
