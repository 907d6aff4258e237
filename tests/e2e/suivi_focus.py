#!/usr/bin/python3
"""Writes each control that takes the focus, one a line as it happens: "role|name", as AT-SPI gives
them to a screen reader. A test learns from it where a key put the focus without waiting for the
reader's speech, which a busy machine delays past the next key.
FILE.actuel holds the control that has the focus now, under its name of now: a control may take the
focus before it is renamed (the word field at the end of a game), and a reader reads it after.
The file appears once the events are listened to.
Usage: suivi_focus.py FILE"""

import os
import sys

import pyatspi


def role(acc):
    """The role's name, the same on every AT-SPI: 2.56 renamed "push button" to "button"."""
    return "push button" if acc.getRole() == pyatspi.ROLE_PUSH_BUTTON else acc.getRoleName()


def ligne(acc):
    return ("%s|%s" % (role(acc), acc.name)).replace("\n", " ") + "\n"


def actuel(texte):
    with open(sys.argv[1] + ".tmp", "w", encoding="utf-8") as f:
        f.write(texte)
    os.replace(sys.argv[1] + ".tmp", sys.argv[1] + ".actuel")


def noter(event):
    if event.detail1 != 1:
        return
    try:
        texte = ligne(event.source)
    except Exception:  # the control is already gone
        return
    sortie.write(texte)
    sortie.flush()
    actuel(texte)


def renommer(event):
    try:
        if not event.source.getState().contains(pyatspi.STATE_FOCUSED):
            return
        texte = ligne(event.source)
    except Exception:
        return
    actuel(texte)


pyatspi.Registry.registerEventListener(noter, "object:state-changed:focused")
pyatspi.Registry.registerEventListener(renommer, "object:property-change:accessible-name")
sortie = open(sys.argv[1], "a", encoding="utf-8")
pyatspi.Registry.start()
