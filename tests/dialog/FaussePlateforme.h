#pragma once
// A desktop for the dialog's tests: records every message box, beep and "open", and answers the boxes.

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

#include "Plateforme.h"

class FaussePlateforme final : public Plateforme {
public:
    struct Boite {
        TypeMessage type;
        QString texte;
    };

    Reponse MessageBox(QWidget*, TypeMessage type, const QString& texte) override
    {
        boites.append({type, texte});
        if (pendantBoite)
            pendantBoite(boites.back());
        if (type != TypeMessage::Confirmation)
            return Reponse::Ok;
        return reponses.isEmpty() ? Reponse::Non : reponses.takeFirst();
    }
    void Beep() override { ++bips; }
    void Ouvrir(const QUrl& adresse) override { ouvertures.append(adresse); }

    QList<Boite> boites;
    int bips = 0;
    QList<QUrl> ouvertures;
    QList<Reponse> reponses;                     // answers to the confirmations, in order; Non when empty
    std::function<void(const Boite&)> pendantBoite;  // runs while a box is "open"
};
