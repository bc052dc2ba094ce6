#!/usr/bin/python3
"""Closes an X window the way a user does through the window manager: a WM_PROTOCOLS
client message with WM_DELETE_WINDOW (python3-xlib).

usage: wm_close.py WINDOW_ID     (decimal or 0x hex, as xdotool prints it)
Exit status 0 when the message was sent, 1 when the window does not take it.
"""
import sys

from Xlib import X, display, error, protocol


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    d = display.Display()
    window = d.create_resource_object("window", int(sys.argv[1], 0))
    wm_protocols = d.intern_atom("WM_PROTOCOLS")
    wm_delete = d.intern_atom("WM_DELETE_WINDOW")
    try:
        offered = window.get_wm_protocols() or []
    except error.XError as e:
        print(f"no such window: {e}", file=sys.stderr)
        return 1
    if wm_delete not in offered:
        print("the window does not take WM_DELETE_WINDOW", file=sys.stderr)
        return 1
    event = protocol.event.ClientMessage(
        window=window, client_type=wm_protocols, data=(32, [wm_delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    d.sync()
    return 0


if __name__ == "__main__":
    sys.exit(main())
