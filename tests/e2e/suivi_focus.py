#!/usr/bin/python3
"""Writes each control that takes the focus, one a line as it happens: "role|name", as AT-SPI gives
them to a screen reader. A test learns from it where a key put the focus without waiting for the
reader's speech, which a busy machine delays past the next key.
The file appears once the events are listened to.
Usage: suivi_focus.py FILE"""

import sys

import pyatspi


def role(acc):
    """The role's name, the same on every AT-SPI: 2.56 renamed "push button" to "button"."""
    return "push button" if acc.getRole() == pyatspi.ROLE_PUSH_BUTTON else acc.getRoleName()


def noter(event):
    if event.detail1 != 1:
        return
    try:
        ligne = "%s|%s" % (role(event.source), event.source.name)
    except Exception:  # the control is already gone
        return
    sortie.write(ligne.replace("\n", " ") + "\n")
    sortie.flush()


pyatspi.Registry.registerEventListener(noter, "object:state-changed:focused")
sortie = open(sys.argv[1], "a", encoding="utf-8")
pyatspi.Registry.start()
