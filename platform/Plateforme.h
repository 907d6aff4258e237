#pragma once
// The desktop services the game dialog relies on: modal message boxes, the beep and the shell's "open".
// The game uses PlateformeQt; tests hand the dialog a fake of their own.

#include "BipBureau.h"

#include <QString>

#include <memory>

class QMessageBox;
class QUrl;
class QWidget;

class Plateforme {
public:
    enum class TypeMessage {
        Avertissement,  // warning icon, title "Avertissement", button "OK"
        Information,    // information icon, title "Information", button "OK"
        Confirmation,   // question icon, title "Confirmation", buttons "&Oui" (default) and "&Non"
        Erreur          // the application's error box: error icon, title "Jeu du pendu", button "OK"
    };
    enum class Reponse { Ok, Oui, Non };

    virtual ~Plateforme() = default;
    // Modal: returns only when the box is closed. Closing a confirmation any other way answers Non.
    virtual Reponse MessageBox(QWidget* parent, TypeMessage type, const QString& texte) = 0;
    virtual void Beep() = 0;
    // The shell's "open" verb on a document or an address; the outcome is ignored.
    virtual void Ouvrir(const QUrl& adresse) = 0;
};

class PlateformeQt final : public Plateforme {
public:
    Reponse MessageBox(QWidget* parent, TypeMessage type, const QString& texte) override;
    void Beep() override;
    void Ouvrir(const QUrl& adresse) override;

    static QString Titre(TypeMessage type);

    // The box MessageBox shows, built but not shown, so that its look can be checked without a user.
    static std::unique_ptr<QMessageBox> CreerBoite(QWidget* parent, TypeMessage type, const QString& texte);
    // The answer a closed box gives, from the button that closed it.
    static Reponse ReponseDe(const QMessageBox& boite, TypeMessage type);

private:
    BipBureau m_bip;
};
