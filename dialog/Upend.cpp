#include "Upend.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QUrl>

#include "Bevel.h"
#include "Brouillage.h"
#include "ChampMot.h"
#include "Couleurs.h"
#include "DossierJoueur.h"
#include "FileListBox.h"
#include "Glyphes.h"
#include "GradientCaption.h"
#include "MovPanel.h"
#include "Plateforme.h"
#include "Potence.h"
#include "Shape.h"
#include "SlideBar.h"
#include "StatusPanel.h"
#include "Texte8.h"
#include "ValidateurLettre.h"
#include "ui_PendForm.h"

namespace {

using couleurs::kFondDialogue;
const QColor kFondLien(255, 143, 32);
const QColor kTexteLien(0, 0, 128);        // clNavy
using couleurs::kRouge;
const QColor kJaune(255, 255, 0);          // clYellow
const QColor kVert(0, 128, 0);             // clGreen
using couleurs::kBlanc;
const QColor kLettreActive(255, 255, 204);
using couleurs::kFondPanneaux;
const QColor kFondChoix(214, 214, 228);
const QColor kFondFichiers(242, 242, 249);
using couleurs::kDebutTitre;

constexpr int kIntervalleAvis = 2500;

struct Police {
    const char* controle;
    const char* famille;
    int pixels;
    bool gras;
    bool souligne;
};

// Controls with a font of their own; the others take the dialog's "Arial" 13 px.
constexpr Police kPolices[] = {
    {"Label2", "Arial", 19, false, false},
    {"Label3", "Arial", 16, true, false},
    {"Label4", "Arial", 13, false, true},
    {"edtLettre", "Arial", 27, false, false},
    {"edtMot", "Courier New", 29, true, false},
    {"Panel2", "Arial", 13, true, false},
    {"Panel3", "Arial", 13, true, false},
    {"Panel4", "Arial", 13, true, false},
};

QFont FairePolice(const char* famille, int pixels, bool gras = false, bool souligne = false)
{
    QFont police{QString::fromLatin1(famille)};
    police.setPixelSize(pixels);
    police.setBold(gras);
    police.setUnderline(souligne);
    return police;
}

void Colorer(QWidget* controle, QPalette::ColorRole role, const QColor& couleur)
{
    QPalette palette = controle->palette();
    palette.setColor(role, couleur);
    controle->setPalette(palette);
}

QString Erreurs(int n)
{
    return n > 1 ? QStringLiteral("%1 erreurs").arg(n) : QStringLiteral("%1 erreur").arg(n);
}

// The masked word as a screen reader should say it: its letters, and "lettre cachée" for a bullet.
// No more characters than the word field can show are spelled out: nobody listens past them.
QString LectureMot(const pendu::Texte& mot)
{
    const std::string_view lus(mot.data(), std::min(mot.size(), pendu::kLongueurMaxMot));
    QStringList parties;
    for (const char octet : lus) {
        if (octet == pendu::kPuce)
            parties << QStringLiteral("lettre cachée");
        else if (octet == ' ')
            parties << QStringLiteral("espace");
        else
            parties << VersQString(std::string_view(&octet, 1));
    }
    if (mot.size() > lus.size())
        parties << QStringLiteral("et %1 autres caractères").arg(mot.size() - lus.size());
    return parties.join(QStringLiteral(", "));
}

}  // namespace

TPendForm::TPendForm(QWidget* parent)
    : TPendForm(std::make_unique<PlateformeQt>(), nullptr, parent)
{
}

TPendForm::TPendForm(Plateforme& plateforme, QWidget* parent)
    : TPendForm(nullptr, &plateforme, parent)
{
}

TPendForm::TPendForm(std::unique_ptr<Plateforme> propre, Plateforme* plateforme, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , plateformePropre_(std::move(propre))
    , plateforme_(plateforme ? plateforme : plateformePropre_.get())
    , ui_(std::make_unique<Ui::TPendForm>())
    , dossierProgramme_(QCoreApplication::applicationDirPath())
    , dossierJoueur_(DossierSeriesJoueur())
{
    Q_INIT_RESOURCE(Upend);
    ui_->setupUi(this);
    setObjectName(QStringLiteral("PendForm"));
    setWindowTitle(QStringLiteral("Jeu du pendu"));
    setWindowIcon(QIcon(QStringLiteral(":/pendu/icon32.png")));

    const int barre = TGradientCaption::HauteurBarre();
    setFixedSize(LargeurClient, barre + HauteurClient);
    ui_->Client->setGeometry(0, barre, LargeurClient, HauteurClient);
    RxGradientCaption1_ = new TGradientCaption(this);
    RxGradientCaption1_->setObjectName(QStringLiteral("RxGradientCaption1"));
    RxGradientCaption1_->setGeometry(0, 0, LargeurClient, barre);
    RxGradientCaption1_->setStartColor(kDebutTitre);
    RxGradientCaption1_->setFormCaption(QStringLiteral("PendForm"));

    MettreEnForme();
    // Created last so that it can put the drawing beneath every control of the form.
    potence_ = std::make_unique<Potence>(ui_->Client);

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setInterval(kIntervalleAvis);

    Relier();
    DecrirePourLecteurs();
    ui_->MovPanel1->setFocus();
}

TPendForm::~TPendForm() = default;

void TPendForm::setDossierProgramme(const QString& dossier)
{
    dossierProgramme_ = dossier;
}

QString TPendForm::DossierProgramme() const
{
    return dossierProgramme_;
}

void TPendForm::setDossierJoueur(const QString& dossier)
{
    dossierJoueur_ = dossier;
}

QString TPendForm::DossierJoueur() const
{
    return dossierJoueur_;
}

void TPendForm::setGraine(std::optional<std::uint32_t> graine)
{
    graine_ = graine;
}

void TPendForm::MettreEnForme()
{
    setFont(FairePolice("Arial", 13));
    QWidget* client = ui_->Client;
    client->setAutoFillBackground(true);
    Colorer(client, QPalette::Window, kFondDialogue);
    client->setMouseTracking(true);
    client->installEventFilter(this);

    for (const Police& p : kPolices) {
        QWidget* controle = client->findChild<QWidget*>(QString::fromLatin1(p.controle));
        controle->setFont(FairePolice(p.famille, p.pixels, p.gras, p.souligne));
    }

    Colorer(ui_->Label3, QPalette::WindowText, kRouge);
    ui_->Label3->setAutoFillBackground(true);

    ui_->Label4->setAutoFillBackground(true);
    Colorer(ui_->Label4, QPalette::Window, kFondLien);
    Colorer(ui_->Label4, QPalette::WindowText, kTexteLien);
    ui_->Label4->installEventFilter(this);

    ui_->Image1->setPixmap(QPixmap(QStringLiteral(":/pendu/image1.bmp")));

    ui_->edtLettre->setValidator(new ValidateurLettre(ui_->edtLettre));
    Colorer(ui_->edtLettre, QPalette::Base, kBlanc);
    ui_->edtLettre->installEventFilter(this);

    Colorer(ui_->edtMot, QPalette::Base, kVert);
    Colorer(ui_->edtMot, QPalette::Text, kJaune);

    // No default button: Enter presses the focused button only, and the letter box handles its own.
    for (QPushButton* bouton : client->findChildren<QPushButton*>())
        bouton->setAutoDefault(false);

    QIcon porte;
    porte.addPixmap(GlypheFermer(true), QIcon::Normal);
    porte.addPixmap(GlypheFermer(false), QIcon::Disabled);
    ui_->BitBtn1->setIcon(porte);
    ui_->BitBtn1->setIconSize(QSize(18, 18));

    for (TStatusPanel* panneau : {ui_->Panel2, ui_->Panel3, ui_->Panel4}) {
        panneau->setColor(kFondPanneaux);
        Colorer(panneau, QPalette::WindowText, kJaune);
        panneau->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    TSlideBar* barre = ui_->SlideBar1;
    barre->setMax(pendu::kNiveauMax);
    barre->setLabels({QStringLiteral("Niveau 1"), QStringLiteral("Niveau 2"), QStringLiteral("Niveau 3")});
    barre->setThumbStyle(TSlideBar::tsSquare1);
    barre->setFocusColor(kRouge);
    // The form gives the children of the panels from inside their sunken edge.
    barre->move(barre->pos() + QPoint(TStatusPanel::kLargeurBord, TStatusPanel::kLargeurBord));

    TMovPanel* choix = ui_->MovPanel1;
    choix->setColor(kFondChoix);
    choix->setBorderStyle(TMovPanel::bsSingle);
    choix->setBevelOuter(TMovPanel::bvRaised);
    choix->setBevelInner(TMovPanel::bvRaised);
    choix->setBevelWidth(2);
    choix->setBorderWidth(3);
    for (QWidget* enfant : {static_cast<QWidget*>(ui_->Label1), static_cast<QWidget*>(ui_->FileListBox1)})
        enfant->move(enfant->pos() + choix->ClientRect().topLeft());

    Colorer(ui_->FileListBox1, QPalette::Base, kFondFichiers);
    ui_->FileListBox1->setShowGlyphs(true);
}

void TPendForm::Relier()
{
    connect(ui_->BConf, &QPushButton::clicked, this, &TPendForm::BConfClick);
    connect(ui_->btnNouveauMot, &QPushButton::clicked, this, &TPendForm::btnNouveauMotClick);
    connect(ui_->btnNouvelleSerie, &QPushButton::clicked, this, &TPendForm::btnNouvelleSerieClick);
    connect(ui_->Button1, &QPushButton::clicked, this, &TPendForm::Button1Click);
    // The close kind: a click is a close request like the caption's close box.
    connect(ui_->BitBtn1, &QPushButton::clicked, this, &QWidget::close);
    connect(RxGradientCaption1_, &TGradientCaption::closeRequested, this, &QWidget::close);
    connect(ui_->SlideBar1, &TSlideBar::OnChange, this, &TPendForm::SlideBar1Change);
    connect(ui_->FileListBox1, &TFileListBox::OnClick, this, &TPendForm::FileListBox1Click);
    connect(ui_->edtLettre, &QLineEdit::textChanged, this, &TPendForm::edtLettreChange);
    connect(Timer1_, &QTimer::timeout, this, &TPendForm::Timer1Timer);
    for (TStatusPanel* panneau : {ui_->Panel2, ui_->Panel3, ui_->Panel4})
        connect(panneau, &TStatusPanel::mouseMoved, this, &TPendForm::FormMouseMove);
}

void TPendForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        fermetureAcceptee_ = false;
        FormActivate();
    }
}

void TPendForm::FormActivate()
{
    if (graine_)
        partie_.Semer(*graine_);
    else
        partie_.SemerHorloge();
    RxGradientCaption1_->setFormCaption(VersQString(TitreDialogue()));
    ui_->Panel2->setText(VersQString(pendu::kTexteJusteInitial));
    ui_->Panel3->setText(VersQString(pendu::kTexteScoreInitial));
    ui_->btnNouveauMot->setEnabled(false);
    SlideBar1Change();
    ui_->MovPanel1->show();
    ui_->Label3->clear();
    ui_->FileListBox1->setCurrentRow(-1);
    CreerDossierSeries(dossierJoueur_);
    ui_->FileListBox1->setUserDirectory(dossierJoueur_);
    ui_->FileListBox1->setMask(QDir(dossierProgramme_).filePath(QStringLiteral("*.pdu")));
    DecrirePourLecteurs();
}

void TPendForm::SlideBar1Change()
{
    const QStringList labels = ui_->SlideBar1->Labels();
    const int index = ui_->SlideBar1->Position() - 1;
    ui_->Panel4->setText(QLatin1Char(' ') + labels.value(index));
    DecrirePourLecteurs();
    if (ui_->btnNouveauMot->isEnabled())
        btnNouveauMotClick();
}

void TPendForm::btnNouvelleSerieClick()
{
    ui_->btnNouveauMot->setEnabled(false);
    // Nothing selected, so that choosing the same series again reloads it.
    ui_->FileListBox1->setCurrentRow(-1);
    ui_->MovPanel1->show();
    ui_->btnNouvelleSerie->setEnabled(false);
    ui_->FileListBox1->setFocus();
    DecrirePourLecteurs();
}

void TPendForm::FileListBox1Click()
{
    const QString nom = ui_->FileListBox1->FileName();
    if (nom.isEmpty())
        return;
    const QString chemin = QDir::toNativeSeparators(ui_->FileListBox1->FilePath());
    if (const auto message = listBox1_.LoadFromFile(std::filesystem::path(QFile::encodeName(chemin).toStdString()))) {
        plateforme_->MessageBox(this, Plateforme::TypeMessage::Erreur, VersQString(*message));
        return;
    }
    ui_->Label2->setText(QString::fromStdString(pendu::NomSerie(nom.toStdString())));
    ui_->MovPanel1->hide();
    choixDeSerie_ = true;
    btnNouveauMotClick();
    choixDeSerie_ = false;
}

void TPendForm::btnNouveauMotClick()
{
    if (partie_.TirerMot(listBox1_, ui_->SlideBar1->Position()) == pendu::Tirage::SerieEpuisee) {
        plateforme_->MessageBox(this, Plateforme::TypeMessage::Avertissement,
                                VersQString(pendu::kTextePlusDeMots));
        ui_->btnNouveauMot->setEnabled(false);
        if (choixDeSerie_) {
            // No game could start from the chosen series: let the player choose another one.
            ui_->FileListBox1->setCurrentRow(-1);
            ui_->MovPanel1->show();
            ui_->FileListBox1->setFocus();
        }
        DecrirePourLecteurs();
        return;
    }
    CacheShapes();
    ui_->edtLettre->clear();
    ui_->edtLettre->setEnabled(true);
    ui_->edtLettre->setFocus();
    ui_->edtMot->setText(VersQString(partie_.MotAffiche));
    ui_->btnNouveauMot->setEnabled(false);
    ui_->btnNouvelleSerie->setEnabled(false);
    DecrirePourLecteurs();
}

void TPendForm::CacheShapes()
{
    potence_->CacheShapes();
}

void TPendForm::BConfClick()
{
    const std::optional<pendu::Texte> lettre = DepuisQString(ui_->edtLettre->text());
    if (!lettre || lettre->size() != 1)
        return;
    const pendu::Proposition p = partie_.Proposer(pendu::Majuscule(static_cast<unsigned char>(lettre->front())));
    using Issue = pendu::Proposition::Issue;
    if (p.issue == Issue::Refusee) {
        plateforme_->Beep();
        ui_->edtLettre->clear();
        return;
    }
    for (int i = 0; i < p.bips; ++i)
        plateforme_->Beep();
    if (p.issue == Issue::DejaEssayee) {
        ui_->Label3->setText(VersQString(pendu::kTexteDejaEssayee));
        if (!Timer1_->isActive())
            Timer1_->start();
        DecrirePourLecteurs();
        return;
    }
    ui_->edtMot->setText(VersQString(partie_.MotAffiche));
    ui_->edtLettre->clear();
    for (const int forme : p.formes)
        potence_->Montrer(forme);
    DecrirePourLecteurs();
    if (p.issue == Issue::Perdue || p.issue == Issue::Gagnee)
        FinDePartie(p.message);
    if (ui_->edtLettre->isEnabled())
        ui_->edtLettre->setFocus();
}

void TPendForm::FinDePartie(const pendu::Texte& message)
{
    plateforme_->MessageBox(this, Plateforme::TypeMessage::Information, VersQString(message));
    ui_->btnNouveauMot->setEnabled(true);
    ui_->btnNouvelleSerie->setEnabled(true);
    commune_.CompterMotJoue();
    EcrirePanneaux();
    ui_->edtLettre->setEnabled(false);
    ui_->edtMot->clear();
    DecrirePourLecteurs();
}

void TPendForm::EcrirePanneaux()
{
    ui_->Panel2->setText(VersQString(commune_.TexteJustes()));
    ui_->Panel3->setText(VersQString(commune_.TexteScore()));
}

void TPendForm::edtLettreChange()
{
    ui_->BConf->setEnabled(!ui_->edtLettre->text().isEmpty());
}

void TPendForm::edtLettreEnter()
{
    Colorer(ui_->edtLettre, QPalette::Base, kLettreActive);
}

void TPendForm::edtLettreExit()
{
    Colorer(ui_->edtLettre, QPalette::Base, kBlanc);
}

bool TPendForm::edtLettreKeyPress(QKeyEvent* touche)
{
    const int cle = touche->key();
    // Focus moves are not typing.
    if (cle == Qt::Key_Tab || cle == Qt::Key_Backtab)
        return false;

    const Qt::KeyboardModifiers mods = touche->modifiers();
    const bool ctrl = mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::AltModifier);
    const bool alt = mods.testFlag(Qt::AltModifier) && !mods.testFlag(Qt::ControlModifier);
    static constexpr QKeySequence::StandardKey kEdition[] = {
        QKeySequence::Paste, QKeySequence::Cut,  QKeySequence::Copy,
        QKeySequence::Undo,  QKeySequence::Redo, QKeySequence::SelectAll,
    };
    const bool entree = cle == Qt::Key_Return || cle == Qt::Key_Enter;
    // Escape types code 27 and Ctrl+Enter code 10, whatever text the platform gives with them.
    bool refusee = cle == Qt::Key_Escape || (ctrl && entree) || (ctrl && cle >= Qt::Key_At && cle <= Qt::Key_Underscore)
        || (alt && !touche->text().isEmpty());
    for (const QKeySequence::StandardKey sequence : kEdition)
        refusee = refusee || touche->matches(sequence);
    if (refusee) {
        plateforme_->Beep();
        return true;
    }

    if (entree) {
        if (!ui_->BConf->isEnabled())
            return false;
        BConfClick();
        return true;
    }
    const QString texte = touche->text();
    if (texte.isEmpty() || cle == Qt::Key_Backspace)
        return false;
    const std::optional<pendu::Texte> octets = DepuisQString(texte);
    bool accepte = octets.has_value() && !octets->empty();
    if (accepte)
        for (const char octet : *octets)
            accepte = accepte && static_cast<unsigned char>(octet) >= pendu::kPremierCodeTapable;
    if (!accepte) {
        plateforme_->Beep();
        return true;
    }
    return false;
}

void TPendForm::Timer1Timer()
{
    ui_->Label3->clear();
    ui_->edtLettre->clear();
    Timer1_->stop();
    if (ui_->edtLettre->isEnabled())
        ui_->edtLettre->setFocus();
    DecrirePourLecteurs();
}

bool TPendForm::FormCloseQuery()
{
    if (plateforme_->MessageBox(this, Plateforme::TypeMessage::Confirmation,
                                QStringLiteral("Voulez-vous vraiment quitter le jeu"))
        == Plateforme::Reponse::Oui)
        return true;
    if (ui_->edtLettre->isEnabled())
        ui_->edtLettre->setFocus();
    return false;
}

void TPendForm::FormClose()
{
    ui_->edtLettre->setEnabled(false);
    QCoreApplication::quit();
}

void TPendForm::reject()
{
    close();
}

void TPendForm::closeEvent(QCloseEvent* event)
{
    if (!fermetureAcceptee_) {
        if (!FormCloseQuery()) {
            event->ignore();
            return;
        }
        fermetureAcceptee_ = true;
        FormClose();
    }
    event->accept();
    // Ends the modal showing; called directly because our reject() is itself a close request.
    QDialog::done(QDialog::Rejected);
}

void TPendForm::keyPressEvent(QKeyEvent* event)
{
    // No cancel button: Escape closes nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* bouton = qobject_cast<QPushButton*>(focusWidget()); bouton && bouton->isEnabled())
            bouton->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TPendForm::focusNextPrevChild(bool suivant)
{
    // The picker is not a tab stop, but Tab from it goes into its list.
    if (suivant && focusWidget() == ui_->MovPanel1 && ui_->FileListBox1->isEnabled()) {
        ui_->FileListBox1->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QDialog::focusNextPrevChild(suivant);
}

void TPendForm::FormMouseMove()
{
    QFont police = ui_->Label4->font();
    if (police.bold()) {
        police.setBold(false);
        police.setUnderline(true);
        ui_->Label4->setFont(police);
    }
}

void TPendForm::Label4MouseMove()
{
    QFont police = ui_->Label4->font();
    if (!police.bold()) {
        police.setBold(true);
        police.setUnderline(true);
        ui_->Label4->setFont(police);
    }
}

void TPendForm::Label4Click()
{
    plateforme_->Ouvrir(QUrl(QStringLiteral(PENDU_SITE_URL)));
}

void TPendForm::Button1Click()
{
    plateforme_->Ouvrir(QUrl::fromLocalFile(QDir(dossierProgramme_).filePath(QStringLiteral("GibettoDoc.htm"))));
}

bool TPendForm::eventFilter(QObject* objet, QEvent* event)
{
    if (objet == ui_->edtLettre) {
        switch (event->type()) {
        case QEvent::KeyPress:
            return edtLettreKeyPress(static_cast<QKeyEvent*>(event));
        case QEvent::EnabledChange:
            // A disabled box has no focus, whether or not the window was active to hear it leave.
            if (!ui_->edtLettre->isEnabled())
                edtLettreExit();
            break;
        case QEvent::FocusIn:
            // Whatever brings the focus, also the window's reactivation after a message box.
            edtLettreEnter();
            break;
        case QEvent::FocusOut: {
            // A context menu or another window taking the keyboard is not leaving the box.
            const Qt::FocusReason raison = static_cast<QFocusEvent*>(event)->reason();
            if (raison != Qt::PopupFocusReason && raison != Qt::ActiveWindowFocusReason)
                edtLettreExit();
            break;
        }
        default:
            break;
        }
    } else if (objet == ui_->Label4) {
        if (event->type() == QEvent::MouseMove) {
            Label4MouseMove();
            return true;  // the surface beneath must not take it back
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* souris = static_cast<QMouseEvent*>(event);
            if (souris->button() == Qt::LeftButton && ui_->Label4->rect().contains(souris->position().toPoint()))
                Label4Click();
        }
    } else if (objet == ui_->Client && event->type() == QEvent::MouseMove) {
        FormMouseMove();
    }
    return QDialog::eventFilter(objet, event);
}

void TPendForm::DecrirePourLecteurs()
{
    const auto decrire = [](QWidget* controle, const QString& nom, const QString& description) {
        controle->setAccessibleName(nom);
        controle->setAccessibleDescription(description);
    };
    decrire(this, QStringLiteral("Jeu du pendu"), QStringLiteral("Fenêtre du jeu du pendu"));
    decrire(ui_->Client, QStringLiteral("Plateau de jeu"), QStringLiteral("Le dessin du pendu, le mot et les commandes"));
    decrire(RxGradientCaption1_, RxGradientCaption1_->FormCaption(), QStringLiteral("Barre de titre"));
    const QString serie = ui_->Label2->text();
    decrire(ui_->Label2, serie.isEmpty() ? QStringLiteral("Aucune série choisie") : QStringLiteral("Série : %1").arg(serie),
            QStringLiteral("Nom de la série de mots en cours"));
    decrire(ui_->Image1, QStringLiteral("Illustration"),
            QStringLiteral("Un trèfle violet relié par un fil à un petit enfant qui vole"));
    const QString avis = ui_->Label3->text();
    decrire(ui_->Label3, avis.isEmpty() ? QStringLiteral("Aucun avis") : avis, QStringLiteral("Avis du jeu"));
    decrire(ui_->Label4, ui_->Label4->text(), QStringLiteral("Ouvre la page du site Brindavel dans le navigateur"));
    decrire(ui_->edtLettre, QStringLiteral("Lettre proposée"), ui_->edtLettre->toolTip());
    const QString& mot = LectureMotEnJeu();
    ui_->edtMot->setLecture(mot);
    decrire(ui_->edtMot, QStringLiteral("Mot à trouver : %1").arg(mot),
            QStringLiteral("Le mot à trouver, lettre par lettre ; une lettre cachée pour chaque caractère non trouvé"));
    decrire(ui_->BConf, QStringLiteral("Confirmer"), QStringLiteral("Confirmer la lettre proposée"));
    decrire(ui_->btnNouveauMot, QStringLiteral("Nouveau mot"), QStringLiteral("Tirer un nouveau mot dans cette série"));
    decrire(ui_->btnNouvelleSerie, QStringLiteral("Nouvelle série"), QStringLiteral("Choisir une autre série de mots"));
    decrire(ui_->Button1, QStringLiteral("Aide"), ui_->Button1->toolTip());
    decrire(ui_->BitBtn1, QStringLiteral("Fermer"), ui_->BitBtn1->toolTip());
    decrire(ui_->Panel2, ui_->Panel2->text().trimmed(), QStringLiteral("Mots trouvés sur mots joués"));
    decrire(ui_->Panel3, ui_->Panel3->text().trimmed(), QStringLiteral("Score de la partie"));
    decrire(ui_->Panel4, ui_->Panel4->text().trimmed(), QStringLiteral("Niveau de jeu"));
    decrire(ui_->SlideBar1, QStringLiteral("Niveau"), ui_->SlideBar1->toolTip());
    decrire(ui_->MovPanel1, QStringLiteral("Choix de la série"),
            QStringLiteral("Panneau déplaçable qui liste les séries de mots"));
    decrire(ui_->Label1, ui_->Label1->text(), QStringLiteral("Consigne du choix de la série"));
    decrire(ui_->FileListBox1, QStringLiteral("Séries de mots"), QStringLiteral("Les fichiers de mots du dossier du jeu"));

    // The drawing keeps the last game's misses until the next draw hides it.
    const int niveau = commune_.Niveau;
    const int erreurs = partie_.NbErreurs;
    decrire(potence_->Bevel1(), QStringLiteral("Cadre du dessin"),
            QStringLiteral("Cadre enfoncé autour du dessin du pendu"));
    for (int numero = 1; numero <= pendu::kNombreFormes; ++numero) {
        QWidget* forme = potence_->Shape(numero);
        if (numero == 1)
            decrire(forme, QStringLiteral("Potence : %1 sur %2").arg(Erreurs(erreurs)).arg(pendu::ErreursMax(niveau)),
                    QStringLiteral("Dessin du pendu, complété à chaque erreur"));
        else
            decrire(forme, Potence::Nom(numero), QStringLiteral("Partie du dessin du pendu"));
    }
}

const QString& TPendForm::LectureMotEnJeu()
{
    // Spelled out again only when the word shown changes, not at every description of the dialog.
    const bool enCours = partie_.EnCours();
    if (!lectureMot_ || enCours != lectureMot_->enCours || (enCours && partie_.MotAffiche != lectureMot_->mot)) {
        lectureMot_ = LectureEnCache{enCours, enCours ? partie_.MotAffiche : pendu::Texte(),
                                     enCours ? LectureMot(partie_.MotAffiche) : QStringLiteral("aucun mot en jeu")};
    }
    return lectureMot_->texte;
}
