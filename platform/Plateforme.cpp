#include "Plateforme.h"

#include <QDesktopServices>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

namespace {

QMessageBox::Icon IconeDe(Plateforme::TypeMessage type)
{
    switch (type) {
    case Plateforme::TypeMessage::Avertissement:
        return QMessageBox::Warning;
    case Plateforme::TypeMessage::Information:
        return QMessageBox::Information;
    case Plateforme::TypeMessage::Confirmation:
        return QMessageBox::Question;
    case Plateforme::TypeMessage::Erreur:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QString PlateformeQt::Titre(TypeMessage type)
{
    switch (type) {
    case TypeMessage::Avertissement:
        return QStringLiteral("Avertissement");
    case TypeMessage::Information:
        return QStringLiteral("Information");
    case TypeMessage::Confirmation:
        return QStringLiteral("Confirmation");
    case TypeMessage::Erreur:
        return QStringLiteral("Jeu du pendu");
    }
    return {};
}

std::unique_ptr<QMessageBox> PlateformeQt::CreerBoite(QWidget* parent, TypeMessage type, const QString& texte)
{
    auto boite = std::make_unique<QMessageBox>(parent);
    boite->setIcon(IconeDe(type));
    boite->setWindowTitle(Titre(type));
    // Texts may carry a file name: never let one be read as markup.
    boite->setTextFormat(Qt::PlainText);
    boite->setText(texte);
    if (type == TypeMessage::Confirmation) {
        boite->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        boite->button(QMessageBox::Yes)->setText(QStringLiteral("&Oui"));
        boite->button(QMessageBox::No)->setText(QStringLiteral("&Non"));
        boite->setDefaultButton(QMessageBox::Yes);
        boite->setEscapeButton(QMessageBox::No);
    } else {
        boite->setStandardButtons(QMessageBox::Ok);
        boite->button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
        boite->setDefaultButton(QMessageBox::Ok);
        boite->setEscapeButton(QMessageBox::Ok);
    }
    // Text only: a style's standard icons are new ones in every box, and their pictures would stay in
    // the pixmap cache under keys never asked for again, over a kilobyte a box for the whole run.
    for (QAbstractButton* bouton : boite->buttons())
        bouton->setIcon(QIcon());
    return boite;
}

Plateforme::Reponse PlateformeQt::ReponseDe(const QMessageBox& boite, TypeMessage type)
{
    if (type != TypeMessage::Confirmation)
        return Reponse::Ok;
    const auto* oui = boite.button(QMessageBox::Yes);
    return oui != nullptr && boite.clickedButton() == oui ? Reponse::Oui : Reponse::Non;
}

Plateforme::Reponse PlateformeQt::MessageBox(QWidget* parent, TypeMessage type, const QString& texte)
{
    auto boite = CreerBoite(parent, type, texte);
    QPointer<QMessageBox> garde(boite.get());
    boite->exec();
    if (garde.isNull()) {
        // The parent went away while the box was open and took the box with it.
        (void)boite.release();
        return type == TypeMessage::Confirmation ? Reponse::Non : Reponse::Ok;
    }
    // Give the keyboard back to the owner, as the desktop does when a box closes; without a window
    // manager nobody else would.
    if (parent != nullptr)
        parent->window()->activateWindow();
    return ReponseDe(*boite, type);
}

void PlateformeQt::Beep()
{
    m_bip.Sonner();
}

void PlateformeQt::Ouvrir(const QUrl& adresse)
{
    QDesktopServices::openUrl(adresse);
}
