#!/usr/bin/python3
"""What a person sees of the program's windows, read over the accessibility bus, and the close box.

  desktop.py ready                  starts the accessibility registry (before the program starts)
  desktop.py expect TITLE TEXT...   waits up to 10 s until a window titled TITLE shows every TEXT as
                                    the text of one of its parts (a label, a button, a box's text)
  desktop.py dump TITLE             prints the texts a window titled TITLE shows
  desktop.py close WINDOW           asks X window WINDOW to close, as a window manager's close box
                                    does (WM_DELETE_WINDOW)
  desktop.py keys TEXT...           gives every character of the texts beyond ASCII a key of its own
                                    (before the program starts, so that it knows the keyboard)
  desktop.py type TEXT              types the text into the window that has the focus, key by key

Typing a character the keyboard has no key for, xdotool binds a key to it for a moment; a program
that reads the key before it has seen the new binding gets another character. Keys bound once,
before the program starts, leave no such race.
"""
import sys
import time


def fresh_desktop():
    """The desktop as it is now: nothing kept from an earlier look (a window that came up since may
    not have made it into what was kept)."""
    import pyatspi
    from gi.repository import Atspi

    desktop = pyatspi.Registry.getDesktop(0)
    desktop.set_cache_mask(Atspi.Cache.NONE)
    desktop.clear_cache()
    return desktop


def shown_windows(title):
    import pyatspi

    desktop = fresh_desktop()
    found = []
    for a in range(desktop.childCount):
        app = desktop.getChildAtIndex(a)
        if app is None:
            continue
        for w in range(app.childCount):
            window = app.getChildAtIndex(w)
            if window is not None and window.name == title and window.getState().contains(pyatspi.STATE_SHOWING):
                found.append(window)
    return found


def windows():
    desktop = fresh_desktop()
    found = []
    for a in range(desktop.childCount):
        app = desktop.getChildAtIndex(a)
        if app is not None:
            found += [(app.name, app.getChildAtIndex(w).name) for w in range(app.childCount)]
    return found


def texts_of(accessible, into):
    try:
        into.append(accessible.name)
        try:
            text = accessible.queryText()
            into.append(text.getText(0, text.characterCount))
        except NotImplementedError:
            pass
        for i in range(accessible.childCount):
            child = accessible.getChildAtIndex(i)
            if child is not None:
                texts_of(child, into)
    except Exception:  # a part that went away while it was read
        pass
    return into


def texts(title):
    seen = []
    for window in shown_windows(title):
        texts_of(window, seen)
    return [t for t in seen if t]


def expect(title, wanted):
    seen = []
    for _ in range(100):
        seen = texts(title)
        if seen and all(w in seen for w in wanted):
            return 0
        time.sleep(0.1)
    missing = [w for w in wanted if w not in seen]
    print(f"desktop: the window {title!r} does not show {missing!r}; it shows {seen!r}", file=sys.stderr)
    print(f"desktop: the windows on the bus: {windows()!r}", file=sys.stderr)
    return 1


def close(window_id):
    from Xlib import X, display, protocol

    d = display.Display()
    window = d.create_resource_object("window", int(window_id, 0))
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    d.flush()
    return 0


def keysym_of(character):
    code = ord(character)
    # Latin-1 keysyms are their characters; every other character has the keysym 0x01000000 + code.
    return code if code < 0x100 else 0x01000000 | code


def keyboard(d):
    first = d.display.info.min_keycode
    count = d.display.info.max_keycode - first + 1
    return first, d.get_keyboard_mapping(first, count)


def bind_keys(texts):
    from Xlib import display

    d = display.Display()
    first, mapping = keyboard(d)
    known = {sym for syms in mapping for sym in syms[:2]}  # what type_text reaches: no key, or Shift
    wanted = sorted({keysym_of(c) for t in texts for c in t if ord(c) > 0x7E} - known)
    free = [first + i for i, syms in enumerate(mapping) if first + i > 8 and not any(syms)]
    if len(wanted) > len(free):
        print(f"desktop: {len(wanted)} characters and only {len(free)} free keys", file=sys.stderr)
        return 1
    width = len(mapping[0])
    for keycode, sym in zip(free, wanted):
        d.change_keyboard_mapping(keycode, [[sym] * width])
    d.sync()
    return 0


def type_text(text):
    from Xlib import X, XK, display
    from Xlib.ext import xtest

    d = display.Display()
    first, mapping = keyboard(d)
    shift = d.keysym_to_keycode(XK.XK_Shift_L)
    for character in text:
        sym = keysym_of(character)
        place = next(((first + i, level) for i, syms in enumerate(mapping) for level in (0, 1)
                      if len(syms) > level and syms[level] == sym), None)
        if place is None:
            print(f"desktop: no key types {character!r} (desktop.py keys binds one)", file=sys.stderr)
            return 1
        keycode, level = place
        if level:
            xtest.fake_input(d, X.KeyPress, shift)
        xtest.fake_input(d, X.KeyPress, keycode)
        xtest.fake_input(d, X.KeyRelease, keycode)
        if level:
            xtest.fake_input(d, X.KeyRelease, shift)
        d.sync()
        time.sleep(0.02)
    return 0


def main(args):
    if args[:1] == ["ready"]:
        import pyatspi

        pyatspi.Registry.getDesktop(0).childCount
        return 0
    if len(args) >= 2 and args[0] == "expect":
        return expect(args[1], args[2:])
    if len(args) == 2 and args[0] == "dump":
        print("\n".join(texts(args[1])))
        return 0
    if len(args) == 2 and args[0] == "close":
        return close(args[1])
    if args[:1] == ["keys"]:
        return bind_keys(args[1:])
    if len(args) == 2 and args[0] == "type":
        return type_text(args[1])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
