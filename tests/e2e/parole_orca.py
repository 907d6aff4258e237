#!/usr/bin/python3
"""What the player heard, and when, from speech-dispatcher's log at level 5: each text Orca sent, the
moment speech began (701 BEGIN), ended (702 END) or was thrown away (703 CANCELED).
For each key of KEYS (lines "time<TAB>key<TAB>expected<TAB>what", the expected text an extended
regular expression, empty when the key expects nothing), the first text sent after the key that
matches must have been sent, with no reading of the whole dialog ("Jeu du pendu ...") sent between the
key and it. When it began to be heard (or that it was thrown away before it began) is printed, and
marked when later than LIMIT seconds: at a player's pace that depends on the reader's version and the
machine's load, so it is measured, not checked. A text cut once begun is fine: the player's own next
key cuts it.
Usage: parole_orca.py LOG KEYS LIMIT     (prints what was heard; exit status 1 when a check fails)"""

import datetime
import re
import sys

LIGNE = re.compile(r"^\[\w+ (\w+ +\d+ \d+:\d+:\d+ \d+) : (\d+)\] speechd: +(.*)$")


def instant(date, micro):
    # The log writes the microseconds without leading zeros.
    t = datetime.datetime.strptime(date, "%b %d %H:%M:%S %Y")
    return t.timestamp() + int(micro) / 1e6


def messages(journal):
    """Every text sent, in order: dict(texte, envoi, debut, fin, annule)."""
    tous, par_id, attente = [], {}, None
    with open(journal, encoding="utf-8", errors="replace") as f:
        for ligne in f:
            m = LIGNE.match(ligne.rstrip("\n"))
            if not m:
                continue
            t = instant(m.group(1), m.group(2))
            corps = m.group(3)
            d = re.match(r"\d+:DATA:\|(.*)$", corps)
            if d:
                donnee = d.group(1).rstrip("\r")
                if donnee.startswith("<speak>"):
                    texte = re.sub(r"<[^>]*>", "", donnee).strip()
                    attente = {"texte": texte, "envoi": t, "debut": None, "fin": None, "annule": None}
                else:
                    k = re.match(r"(KEY|CHAR) (.*)$", donnee)
                    if k:
                        attente = {"texte": k.group(2), "envoi": t, "debut": None, "fin": None, "annule": None}
                continue
            r = re.match(r"\d+:REPLY:\|(\d{3})-(\d+)", corps)
            if not r:
                continue
            code, ident = r.group(1), int(r.group(2))
            if code == "225" and attente is not None:
                par_id[ident] = attente
                tous.append(attente)
                attente = None
            elif ident in par_id:
                msg = par_id[ident]
                if code == "701" and msg["debut"] is None:
                    msg["debut"] = t
                elif code == "702":
                    msg["fin"] = t
                elif code == "703":
                    msg["annule"] = t
    return tous


def main():
    journal, touches, limite = sys.argv[1], sys.argv[2], float(sys.argv[3])
    dits = messages(journal)
    echecs = 0
    with open(touches, encoding="utf-8") as f:
        lignes = [l.rstrip("\n").split("\t") for l in f if l.strip()]
    for t, touche, attendu, quoi in ((float(a), b, c, d) for a, b, c, d in lignes):
        if not attendu:
            continue
        motif = re.compile(attendu)
        trouve = next((m for m in dits if m["envoi"] >= t and motif.search(m["texte"])), None)
        if trouve is None:
            print("ECHEC %s (%s): « %s » jamais envoyé" % (quoi, touche, attendu))
            echecs += 1
            continue
        if trouve["debut"] is None:
            ligne = "%s (%s): « %s » envoyé à +%.2f s, jamais entendu (jeté à +%s s)" % (
                quoi, touche, trouve["texte"], trouve["envoi"] - t,
                "%.2f" % (trouve["annule"] - t) if trouve["annule"] else "?")
            etat = "jeté"
        else:
            debut = trouve["debut"] - t
            if trouve["fin"] is not None:
                issue = "entendu en entier"
            elif trouve["annule"] is not None:
                issue = "coupé à +%.2f s" % (trouve["annule"] - t)
            else:
                issue = "en cours"
            ligne = "%s (%s): +%.2f s « %s » (%s)" % (quoi, touche, debut, trouve["texte"], issue)
            etat = "tard" if debut > limite else "entendu"
        relu = [m for m in dits if t <= m["envoi"] < trouve["envoi"] and m["texte"].startswith("Jeu du pendu")]
        if relu:
            print("ECHEC " + ligne + "; le dialogue relu avant: « %s »" % relu[0]["texte"][:80])
            echecs += 1
        else:
            print("%-8s %s" % (etat, ligne))
    sys.exit(1 if echecs else 0)


if __name__ == "__main__":
    main()
