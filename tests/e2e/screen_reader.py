#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Filorda developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Walks the program's windows through AT-SPI, as a screen reader does, checks their roles and the
names of their controls, then presses the rename button through AT-SPI.
Usage: screen_reader.py DIRECTORY (the directory the program shows)."""

import os
import sys
import time

import pyatspi

APPLICATION = "Filorda V1.1"

# (role, name) of the controls a user reaches in the main window, in the French captions.
EXPECTED_MAIN = [
    (pyatspi.ROLE_COMBO_BOX, "Lecteurs"),
    (pyatspi.ROLE_LIST, "Répertoires"),
    (pyatspi.ROLE_LIST, "Fichiers"),
    (pyatspi.ROLE_TEXT, "Préfix :"),
    (pyatspi.ROLE_SPIN_BUTTON, "Nombre de zéro visible :"),
    (pyatspi.ROLE_RADIO_BUTTON, "Numérotation indépente de l'extension"),
    (pyatspi.ROLE_RADIO_BUTTON, "Traite seulement les extension suivante :"),
    (pyatspi.ROLE_TEXT, "Extension"),
    (pyatspi.ROLE_PUSH_BUTTON, "<<<< Renommer >>>>"),
    (pyatspi.ROLE_PUSH_BUTTON, "Show in English"),
    (pyatspi.ROLE_PUSH_BUTTON, "Exit"),
]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def find_application():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(100):
        for application in desktop:
            if application is not None and application.name == APPLICATION:
                return application
        time.sleep(0.1)
    sys.exit(f"FAIL: no application {APPLICATION!r} on the AT-SPI bus")


def walk(accessible):
    yield accessible
    for child in accessible:
        if child is not None:
            yield from walk(child)


def main():
    directory = sys.argv[1]
    application = find_application()
    windows = {window.name: window for window in application if window is not None}
    for name in ("Filorda v1.1", "About"):
        check(name in windows, f"no window {name!r}: {sorted(windows)}")
        if name in windows:
            role = windows[name].getRole()
            check(role == pyatspi.ROLE_FRAME, f"window {name!r} has the role {role}")

    main_window = windows["Filorda v1.1"]
    controls = [(node.getRole(), node.name, node) for node in walk(main_window)]
    for role, name in EXPECTED_MAIN:
        check(any(r == role and n == name for r, n, _ in controls),
              f"no control of role {role} named {name!r}")
    for role, name, node in controls:
        if role in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_LIST, pyatspi.ROLE_COMBO_BOX,
                    pyatspi.ROLE_TEXT, pyatspi.ROLE_SPIN_BUTTON):
            check(name != "", f"an unnamed {node.getRoleName()}")

    spin = next(node for role, _, node in controls if role == pyatspi.ROLE_SPIN_BUTTON)
    value = spin.queryValue()
    check((value.currentValue, value.minimumValue, value.maximumValue) == (0, 0, 3),
          f"the zeros field holds {value.currentValue} in {value.minimumValue}..{value.maximumValue}")

    directories = next(node for role, name, node in controls if name == "Répertoires")
    selected = [row.name for row in directories
                if row is not None and row.getState().contains(pyatspi.STATE_SELECTED)]
    shown = os.path.basename(directory)
    check(selected == [shown], f"the directory list's current row is {selected}, not {shown!r}")

    if failures:
        for failure in failures:
            print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)

    rename = next(node for role, name, node in controls if name == "<<<< Renommer >>>>")
    action = rename.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    press = next((i for i, name in enumerate(names) if name in ("Press", "press", "click")), None)
    if press is None:
        sys.exit(f"FAIL: the rename button offers no press action: {names}")
    action.doAction(press)
    print("pressed the rename button through AT-SPI")

    # The work window, once shown, is a frame too, and its log is named.
    for _ in range(100):
        work = next((w for w in application if w is not None and w.name == "Travail"), None)
        if work is not None:
            break
        time.sleep(0.1)
    else:
        sys.exit("FAIL: no work window on the AT-SPI bus after the press")
    check(work.getRole() == pyatspi.ROLE_FRAME, f"the work window has the role {work.getRole()}")
    check(any(node.getRole() == pyatspi.ROLE_LIST and node.name == "Opérations"
              for node in walk(work)), "the work log is not named")
    if failures:
        for failure in failures:
            print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)


main()
