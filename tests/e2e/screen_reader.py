#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Filorda developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program's windows through AT-SPI, as a screen reader reads them.
Usage:
  screen_reader.py check DIRECTORY    the windows' roles, a name for every control, the zeros
                                      field's value, and the directory list's current row, which is
                                      DIRECTORY, the directory the program shows
  screen_reader.py check_work         the work window's role and the name of its log
  screen_reader.py reads WINDOW TEXT  waits until a screen reader reads TEXT in the window of that
                                      caption: in the name or the description of one of its parts
  screen_reader.py no_longer WINDOW TEXT   waits until it no longer does
  screen_reader.py names WINDOW TEXT  waits until one of the window's parts is named TEXT exactly
  screen_reader.py focus EXPECTED     waits until the control with the keyboard focus is EXPECTED:
                                      its name, and for a list its current row ("Répertoires: a")
  screen_reader.py press BUTTON       presses the button of that name, in any window of the program
Each waits up to 10 s; on a failure it says what it found instead and ends with code 1."""

import os
import sys
import time

import pyatspi

# The application's title and the main window's caption carry the version, which CTest gives.
VERSION = os.environ["FILORDA_VERSION"]
APPLICATION = f"Filorda V{VERSION}"
MAIN_CAPTION = f"Filorda v{VERSION}"
PATIENCE_S = 10
# A screen reader reads a long list a row at a time: the first rows tell what a test needs.
ROWS_READ = 50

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


def fail(message):
    sys.exit(f"FAIL: {message}")


def find_application():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(PATIENCE_S * 10):
        for application in desktop:
            if application is not None and application.name == APPLICATION:
                return application
        time.sleep(0.1)
    fail(f"no application {APPLICATION!r} on the AT-SPI bus")


def walk(accessible):
    yield accessible
    is_list = accessible.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE)
    for index, child in enumerate(accessible):
        if is_list and index >= ROWS_READ:
            break
        if child is not None:
            yield from walk(child)


def window(application, caption):
    return next((w for w in application if w is not None and w.name == caption), None)


def texts(application, caption):
    """What a screen reader reads in the window: every name and description, in tree order."""
    shown = window(application, caption)
    if shown is None:
        return []
    return [text for node in walk(shown) for text in (node.name, node.description) if text]


def wait_until(condition, describe):
    for _ in range(PATIENCE_S * 10):
        if condition():
            return
        time.sleep(0.1)
    fail(describe())


def reads(application, caption, text, present=True, exactly=False):
    def found():
        read = texts(application, caption)
        return (text in read if exactly else any(text in part for part in read)) == present

    wait_until(found, lambda: f"the window {caption!r} {'does not read' if present else 'still reads'}"
                              f" {text!r}; it reads: {texts(application, caption)}")


def focused_control(application):
    """The control with the keyboard focus, as "name", and for a list as "name: current row"."""
    for shown in application:
        if shown is None:
            continue
        for node in walk(shown):
            state = node.getState()
            if not state.contains(pyatspi.STATE_FOCUSED) or node.getRole() == pyatspi.ROLE_LIST_ITEM:
                continue
            if node.getRole() != pyatspi.ROLE_LIST:
                return node.name
            rows = [row.name for row in node
                    if row is not None and row.getState().contains(pyatspi.STATE_FOCUSED)]
            return f"{node.name}: {', '.join(rows)}"
    return None


def check(application, directory):
    failures = []

    def expect(condition, message):
        if not condition:
            failures.append(message)

    windows = {w.name: w for w in application if w is not None}
    for name in (MAIN_CAPTION, "About"):
        expect(name in windows, f"no window {name!r}: {sorted(windows)}")
        if name in windows:
            role = windows[name].getRole()
            expect(role == pyatspi.ROLE_FRAME, f"window {name!r} has the role {role}")
    if MAIN_CAPTION not in windows:
        fail("; ".join(failures))

    controls = [(node.getRole(), node.name, node) for node in walk(windows[MAIN_CAPTION])]
    for role, name in EXPECTED_MAIN:
        expect(any(r == role and n == name for r, n, _ in controls),
               f"no control of role {role} named {name!r}")
    for role, name, node in controls:
        if role in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_LIST, pyatspi.ROLE_COMBO_BOX,
                    pyatspi.ROLE_TEXT, pyatspi.ROLE_SPIN_BUTTON):
            expect(name != "", f"an unnamed {node.getRoleName()}")

    spin = next((node for role, _, node in controls if role == pyatspi.ROLE_SPIN_BUTTON), None)
    if spin is not None:
        value = spin.queryValue()
        expect((value.currentValue, value.minimumValue, value.maximumValue) == (0, 0, 3),
               f"the zeros field holds {value.currentValue} in "
               f"{value.minimumValue}..{value.maximumValue}")

    directories = next((node for _, name, node in controls if name == "Répertoires"), None)
    if directories is not None:
        selected = [row.name for row in directories
                    if row is not None and row.getState().contains(pyatspi.STATE_SELECTED)]
        shown = os.path.basename(directory)
        expect(selected == [shown],
               f"the directory list's current row is {selected}, not {shown!r}")
    if failures:
        fail("; ".join(failures))


def check_work(application):
    wait_until(lambda: window(application, "Travail") is not None,
               lambda: "no work window on the AT-SPI bus")
    work = window(application, "Travail")
    if work.getRole() != pyatspi.ROLE_FRAME:
        fail(f"the work window has the role {work.getRole()}")
    if not any(node.getRole() == pyatspi.ROLE_LIST and node.name == "Opérations"
               for node in walk(work)):
        fail("the work log is not named")


def press(application, name):
    def button():
        return next((node for shown in application if shown is not None for node in walk(shown)
                     if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == name), None)

    wait_until(lambda: button() is not None, lambda: f"no button {name!r}")
    action = button().queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    index = next((i for i, action_name in enumerate(names)
                  if action_name in ("Press", "press", "click")), None)
    if index is None:
        fail(f"the button {name!r} offers no press action: {names}")
    action.doAction(index)


def main():
    if len(sys.argv) < 2:
        fail(__doc__)
    command, arguments = sys.argv[1], sys.argv[2:]
    application = find_application()
    if command == "check" and len(arguments) == 1:
        check(application, arguments[0])
    elif command == "check_work" and not arguments:
        check_work(application)
    elif command == "reads" and len(arguments) == 2:
        reads(application, *arguments)
    elif command == "no_longer" and len(arguments) == 2:
        reads(application, *arguments, present=False)
    elif command == "names" and len(arguments) == 2:
        reads(application, *arguments, exactly=True)
    elif command == "focus" and len(arguments) == 1:
        expected = arguments[0]
        wait_until(lambda: focused_control(application) == expected,
                   lambda: f"the keyboard focus is on {focused_control(application)!r}, "
                           f"not {expected!r}")
    elif command == "press" and len(arguments) == 1:
        press(application, arguments[0])
    else:
        fail(__doc__)


main()
