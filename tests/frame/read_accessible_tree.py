#!/usr/bin/python3
"""Reads a running program's accessible tree over AT-SPI, as a screen reader does, and prints
one JSON object per shown node: {"role", "name", "depth", "actions"}. Given a name, it then
does the first action of the first shown node of that name, as a screen reader user would.
Usage: read_accessible_tree.py PID [NAME]"""
import json
import sys
import time

import pyatspi


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def walk(node, depth, out, nodes):
    try:
        states = node.getState()
        if depth > 1 and not states.contains(pyatspi.STATE_SHOWING):
            return
        actions = []
        try:
            action = node.queryAction()
            actions = [action.getName(i) for i in range(action.nActions)]
        except NotImplementedError:
            pass
        out.append({"role": node.getRoleName(), "name": node.name or "", "depth": depth,
                    "actions": actions})
        nodes.append(node)
        for child in node:
            if child is not None:
                walk(child, depth + 1, out, nodes)
    except Exception as error:  # a node that vanished while being read
        out.append({"role": "error", "name": str(error), "depth": depth, "actions": []})


def main():
    pid = int(sys.argv[1])
    # A program joins the registry shortly after the registry itself has started.
    app = application(pid)
    deadline = time.monotonic() + 30
    while app is None and time.monotonic() < deadline:
        time.sleep(0.2)
        app = application(pid)
    if app is None:
        print("no accessible application with process id %d" % pid, file=sys.stderr)
        return 1
    found, nodes = [], []
    walk(app, 0, found, nodes)
    for n in found:
        print(json.dumps(n, ensure_ascii=False))
    if len(sys.argv) > 2:
        for node in nodes:
            if node.name == sys.argv[2]:
                node.queryAction().doAction(0)
                return 0
        print("no shown node named %r" % sys.argv[2], file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
