#include "Plateforme.h"

#include "ModaleGnome.h"
#include "RappelBoite.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QPixmapCache>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QWindow>

#include <algorithm>

namespace {

// Window managers draw the title in a font of their own that Qt rarely knows: at least this much
// a character, plus the frame's icon and buttons beside it.
constexpr int kPixelsParCaractere = 8;
constexpr int kBoutonsCadre = 90;
// Qt's own title bar, drawn on Wayland where the compositor draws none (mutter, weston): it centres
// the title over the whole bar, placed from the width of the title in the application's font but
// drawn in a font of this pixel size, and cuts it where the window icon ends on the left and where
// its three buttons begin on the right (measured on Qt 6.4 and 6.8, frame of 3 pixels included).
constexpr int kPixelsTitreQt = 14;
constexpr int kGaucheTitreQt = 35;
constexpr int kDroiteTitreQt = 77;
constexpr int kCadreQt = 3;
// Room for the last glyph's overhang.
constexpr int kJeuTitreQt = 4;

QStyle::StandardPixmap IconeDe(Plateforme::TypeMessage type)
{
    switch (type) {
    case Plateforme::TypeMessage::Avertissement:
        return QStyle::SP_MessageBoxWarning;
    case Plateforme::TypeMessage::Information:
        return QStyle::SP_MessageBoxInformation;
    case Plateforme::TypeMessage::Confirmation:
        return QStyle::SP_MessageBoxQuestion;
    case Plateforme::TypeMessage::Erreur:
        return QStyle::SP_MessageBoxCritical;
    }
    return QStyle::SP_MessageBoxInformation;
}

// The style's picture for a box, made once for each kind, as QMessageBox makes it. setIcon() asks the
// style for a new icon every time, and Qt 6.8 keeps each new icon's scaled picture in the pixmap cache
// under a key never asked for again: 9 kB a box until the cache is full.
QPixmap ImageIcone(const QMessageBox& boite, QStyle::StandardPixmap icone)
{
    const QStyle* style = boite.style();
    const int cote = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &boite);
    const qreal echelle = boite.devicePixelRatio();
    const QString cle =
        QStringLiteral("pendu-icone-%1-%2-%3-%4").arg(style->name()).arg(int(icone)).arg(cote).arg(echelle);
    QPixmap image;
    if (!QPixmapCache::find(cle, &image)) {
        image = style->standardIcon(icone, nullptr, &boite).pixmap(QSize(cote, cote), echelle);
        QPixmapCache::insert(cle, image);
    }
    return image;
}

// Whether Qt draws the title bar of a window shown beside OWNER: on Wayland, when the compositor
// leaves the decoration to the client, Qt's bar is part of the window's frame. Before any window of
// the game shows, there is no telling: the bar may be Qt's.
bool BarreDeQt(const QWidget* proprietaire)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return false;
    const QWindow* temoin = proprietaire != nullptr ? proprietaire->window()->windowHandle() : nullptr;
    if (temoin == nullptr || !temoin->isVisible()) {
        temoin = nullptr;
        for (const QWindow* fenetre : QGuiApplication::topLevelWindows())
            if (fenetre->isVisible())
                temoin = fenetre;
    }
    return temoin == nullptr || temoin->frameMargins().top() > 0;
}

// Wide enough for the title as the desktop draws it: measured in the desktop's title font where Qt
// knows it, and never less than the safe estimate; under Qt's own bar, as that bar places it.
int LargeurPourTitre(const QString& titre, bool barreDeQt)
{
    QFont police = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    police.setBold(true);
    const int mesure = QFontMetrics(police).horizontalAdvance(titre);
    const int largeur = std::max(mesure, kPixelsParCaractere * int(titre.size())) + kBoutonsCadre;
    if (!barreDeQt)
        return largeur;
    QFont policeQt = QGuiApplication::font();
    const int place = QFontMetrics(policeQt).horizontalAdvance(titre);
    policeQt.setPixelSize(kPixelsTitreQt);
    const int dessin = QFontMetrics(policeQt).horizontalAdvance(titre) + kJeuTitreQt;
    // Bar of width B: the title starts at (B - place) / 2 and must end before B - kDroiteTitreQt.
    const int barre = std::max(place + 2 * kGaucheTitreQt, 2 * dessin - place + 2 * kDroiteTitreQt);
    return std::max(largeur, barre - 2 * kCadreQt);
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
    // A title and a close box only: no minimise or maximise where the desktop listens.
    boite->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    boite->setIconPixmap(ImageIcone(*boite, IconeDe(type)));
    boite->setWindowTitle(Titre(type));
    // Texts may carry a file name: never let one be read as markup.
    boite->setTextFormat(Qt::PlainText);
    boite->setText(texte);
    // Screen readers read an alert's description as its message; Orca 48 reads no label of fewer
    // than three words in it, and would announce "BRAVO !" as a bare "Information".
    boite->setAccessibleDescription(texte);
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
    // A box sizes itself to its text and buttons only: a short text ("BRAVO !") would cut its title.
    // A row of its own across the whole grid, inside the layout's margins.
    const int pourTitre = LargeurPourTitre(boite->windowTitle(), BarreDeQt(parent));
    if (auto* grille = qobject_cast<QGridLayout*>(boite->layout())) {
        const QMargins marges = grille->contentsMargins();
        const int largeur = pourTitre - marges.left() - marges.right();
        grille->addItem(new QSpacerItem(largeur, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grille->rowCount(), 0,
                        1, grille->columnCount());
    } else {
        boite->setMinimumWidth(pourTitre);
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
    // A loop of our own rather than exec(): bringing the box back may map it anew, which would end
    // exec().
    boite->setWindowModality(Qt::ApplicationModal);
    new ModaleGnome(*boite);
    QEventLoop boucle;
    QObject::connect(boite.get(), &QDialog::finished, &boucle, &QEventLoop::quit);
    QObject::connect(boite.get(), &QObject::destroyed, &boucle, &QEventLoop::quit);
    {
        const RappelBoite rappel(*boite);
        boite->show();
        boucle.exec(QEventLoop::DialogExec);
    }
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
