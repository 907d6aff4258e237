#!/usr/bin/python3
"""A screen reader's view of the running game, through AT-SPI: finds the dialog, checks and uses
its controls as a reader would, and prints the dialog's tree.
Usage: lecteur_ecran.py debut|fin"""

import sys
import time

import pyatspi
from gi.repository import GLib


def role(acc):
    """The role's name, the same on every AT-SPI: 2.56 renamed "push button" to "button"."""
    return "push button" if acc.getRole() == pyatspi.ROLE_PUSH_BUTTON else acc.getRoleName()


CACHEE = "lettre cachée"
annonces = []


def echec(message):
    print("ECHEC: " + message, file=sys.stderr)
    sys.exit(1)


def enfants(acc):
    for i in range(acc.childCount):
        enfant = acc.getChildAtIndex(i)
        if enfant is not None:
            yield enfant


def parcourir(acc):
    yield acc
    for enfant in enfants(acc):
        yield from parcourir(enfant)


def trouver(racine, nom_role, nom):
    for acc in parcourir(racine):
        if role(acc) == nom_role and acc.name == nom:
            return acc
    return None


def visible(acc):
    etats = acc.getState()
    return etats.contains(pyatspi.STATE_VISIBLE) and etats.contains(pyatspi.STATE_SHOWING)


def valeur(acc):
    v = acc.queryValue()
    return v.minimumValue, v.currentValue, v.maximumValue


def texte(acc):
    t = acc.queryText()
    return t.getText(0, t.characterCount)


def appuyer(acc):
    actions = acc.queryAction()
    noms = [actions.getName(i) for i in range(actions.nActions)]
    if "Press" not in noms:
        echec("%s %r sans action Press (%s)" % (role(acc), acc.name, noms))
    actions.doAction(noms.index("Press"))


def attendre(condition, quoi, limite=10.0):
    fin = time.monotonic() + limite
    while time.monotonic() < fin:
        pomper(0.1)
        if condition():
            return
    echec("pas de " + quoi + " apres %.0f s" % limite)


def pomper(duree):
    contexte = GLib.MainContext.default()
    fin = time.monotonic() + duree
    while time.monotonic() < fin:
        while contexte.iteration(False):
            pass
        time.sleep(0.02)


def imprimer(acc, profondeur=0):
    ligne = "  " * profondeur + "[%s] %r" % (role(acc), acc.name)
    if "Value" in pyatspi.utils.listInterfaces(acc):
        ligne += " valeur %g (de %g a %g)" % (valeur(acc)[1], valeur(acc)[0], valeur(acc)[2])
    if role(acc) in ("text", "entry"):
        ligne += " texte %r" % texte(acc)
    etats = acc.getState()
    ligne += "" if visible(acc) else " (invisible)"
    ligne += " (desactive)" if not etats.contains(pyatspi.STATE_ENABLED) else ""
    print(ligne)
    for enfant in enfants(acc):
        imprimer(enfant, profondeur + 1)


def dialogue():
    """The game's dialog: the window named like the game that holds the level slider."""
    fin = time.monotonic() + 20
    while time.monotonic() < fin:
        bureau = pyatspi.Registry.getDesktop(0)
        for appli in enfants(bureau):
            for fenetre in enfants(appli):
                if fenetre.name == "Jeu du pendu" and trouver(fenetre, "slider", "Niveau"):
                    return appli, fenetre
        time.sleep(0.2)
    echec("aucune application n'a de fenetre \"Jeu du pendu\" avec un curseur \"Niveau\"")


def fermeture(fenetre):
    """The caption bar's close box: a button "Fermer" of the bar above the game's board."""
    haut = fenetre.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).y
    for barre in enfants(fenetre):
        if barre.name == "Plateau de jeu":
            continue
        for bouton in enfants(barre):
            if role(bouton) == "push button" and bouton.name == "Fermer":
                case = bouton.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                if not (haut <= case.y and case.y + case.height <= haut + 22):
                    echec("le bouton Fermer de la barre n'est pas sur la barre de titre (y=%d, haut=%d)" % (case.y, haut))
                return bouton
    echec("la case de fermeture de la barre de titre n'est pas un bouton \"Fermer\"")


def debut():
    appli, fenetre = dialogue()
    print("application: %r" % appli.name)
    niveau = trouver(fenetre, "slider", "Niveau")
    if valeur(niveau) != (1, 1, 3):
        echec("curseur Niveau: (min, valeur, max) = %r au lieu de (1, 1, 3)" % (valeur(niveau),))
    if not niveau.getState().contains(pyatspi.STATE_FOCUSABLE):
        echec("le curseur Niveau ne peut pas prendre le focus")

    # The reader moves the level; the game follows and says so.
    pyatspi.Registry.registerEventListener(annonces.append, "object:property-change:accessible-value")
    pomper(1.0)
    niveau.queryValue().currentValue = 2
    attendre(lambda: valeur(niveau)[1] == 2, "valeur 2 sur le curseur")
    attendre(lambda: trouver(fenetre, "label", "Niveau 2") is not None, "panneau \"Niveau 2\"")
    attendre(lambda: any(a.source == niveau for a in annonces), "annonce du changement de valeur")

    fermer = fermeture(fenetre)
    if not visible(fermer):
        echec("la case de fermeture est dite invisible")

    liste = trouver(fenetre, "list", "Séries de mots")
    serie = trouver(liste, "list item", "Essai, 1 sur 1") if liste else None
    if serie is None or not visible(serie):
        echec("la serie Essai n'est pas une entree visible de la liste")
    appuyer(serie)
    attendre(lambda: not visible(liste), "liste cachee apres le choix")
    cachees = [e.name for e in enfants(liste) if not visible(e)]
    if len(cachees) != liste.childCount:
        echec("entrees encore visibles apres le choix: %r" % [e.name for e in enfants(liste) if visible(e)])

    mot = [a for a in parcourir(fenetre) if a.name.startswith("Mot à trouver : ")]
    if len(mot) != 1 or texte(mot[0]) != ", ".join([CACHEE] * 4):
        echec("champ du mot: %r" % [(a.name, texte(a)) for a in mot])
    print("--- arbre AT-SPI du dialogue, en partie")
    imprimer(fenetre)
    print("---")


def fin():
    appli, fenetre = dialogue()
    mot = [a for a in parcourir(fenetre) if a.name.startswith("Mot à trouver : ")]
    if len(mot) != 1 or texte(mot[0]) != "aucun mot en jeu":
        echec("champ du mot apres la partie: %r" % [(a.name, texte(a)) for a in mot])
    if valeur(trouver(fenetre, "slider", "Niveau"))[1] != 2:
        echec("le niveau n'est plus 2")
    appuyer(fermeture(fenetre))


{"debut": debut, "fin": fin}[sys.argv[1]]()
