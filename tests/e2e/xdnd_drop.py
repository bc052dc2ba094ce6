#!/usr/bin/python3
"""Drops a file on an X window the way a file manager does: the XDND protocol (version 5)
from a source window of its own, offering the file as text/uri-list (python3-xlib).

usage: xdnd_drop.py WINDOW_ID ROOT_X ROOT_Y PATH   (window id decimal or 0x hex)
Exit status 0 when the target took the drop and said it finished, 1 otherwise.
"""
import sys
import time
import urllib.parse

from Xlib import X, Xatom, display, protocol

PATIENCE = 20.0  # seconds: sanitizer builds answer slowly


def main():
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    d = display.Display()
    target = d.create_resource_object("window", int(sys.argv[1], 0))
    x, y = int(sys.argv[2]), int(sys.argv[3])
    uri = "file://" + urllib.parse.quote(sys.argv[4]) + "\r\n"
    atom = d.intern_atom
    aware = target.get_full_property(atom("XdndAware"), Xatom.ATOM)
    if not aware or not aware.value:
        print("the window does not take drops (no XdndAware)", file=sys.stderr)
        return 1
    version = min(5, int(aware.value[0]))
    source = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    selection, uri_list = atom("XdndSelection"), atom("text/uri-list")
    source.set_selection_owner(selection, X.CurrentTime)

    def send(name, data):
        event = protocol.event.ClientMessage(window=target, client_type=atom(name),
                                             data=(32, [source.id] + data))
        target.send_event(event, event_mask=0)
        d.flush()

    send("XdndEnter", [version << 24, uri_list, 0, 0])
    send("XdndPosition", [0, (x << 16) | y, X.CurrentTime, atom("XdndActionCopy")])
    accepted = dropped = finished = False
    deadline = time.time() + PATIENCE
    while time.time() < deadline and not finished:
        if not d.pending_events():
            time.sleep(0.02)
            continue
        event = d.next_event()
        if event.type == X.ClientMessage and event.client_type == atom("XdndStatus"):
            accepted = bool(event.data[1][1] & 1)
            if accepted and not dropped:
                send("XdndDrop", [0, X.CurrentTime, 0, 0])
                dropped = True
        elif event.type == X.ClientMessage and event.client_type == atom("XdndFinished"):
            finished = True
        elif event.type == X.SelectionRequest:
            requestor = event.requestor
            prop = event.property if event.property != X.NONE else event.target
            requestor.change_property(prop, event.target, 8, uri.encode())
            notify = protocol.event.SelectionNotify(time=event.time, requestor=requestor,
                                                    selection=event.selection,
                                                    target=event.target, property=prop)
            requestor.send_event(notify)
            d.flush()
    if not finished:
        print(f"no finished drop (accepted: {accepted}, dropped: {dropped})", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
