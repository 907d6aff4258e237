/*
 * Runs the hangman dialog: it builds the form, the gallows drawing and the screen-reader
 * descriptions, and wires the controls to their handlers. Every handler runs inside a Traitement,
 * and handlers only record what to say (Dire) and where the focus goes (Focaliser). When the
 * outermost Traitement ends, Montrer rewrites the descriptions, moves the focus and makes the
 * announcement; then SuivreSeriesArrivees starts any series that was dropped or is waiting. Series
 * come from the file list or by drag and drop, and one that arrives during a game waits for that
 * game's end.
 */
#include "Upend.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>

#include <utility>

#include "Apparence.h"
#include "Brouillage.h"
#include "CopieSerie.h"
#include "DescriptionsLecteurs.h"
#include "DossierJoueur.h"
#include "CheminSysteme.h"
#include "FileListBox.h"
#include "FiltreLettre.h"
#include "GradientCaption.h"
#include "MovPanel.h"
#include "Plateforme.h"
#include "Potence.h"
#include "SlideBar.h"
#include "StatusPanel.h"
#include "Texte8.h"
#include "ValidateurLettre.h"
#include "ui_PendForm.h"

namespace {

// Milliseconds, per QTimer, that the notice of a letter already tried stays in Label3 before
// Timer1 restores the usual notice.
constexpr int kIntervalleAvis = 2500;
// The form's client area, beneath the caption.
constexpr int kLargeurClient = 629;
constexpr int kHauteurClient = 356;

// clear() is undoable: over a long evening the box's undo history would grow with every letter.
void ViderLettre(QLineEdit& lettre)
{
    lettre.setText(QString());
}

QString NomAffiche(const QString& nomFichier)
{
    return QString::fromStdString(pendu::NomSerie(nomFichier.toStdString()));
}

// The one local file a drag brings, or nothing.
QString FichierApporte(const QMimeData* donnees)
{
    if (donnees == nullptr || !donnees->hasUrls())
        return {};
    const QList<QUrl> adresses = donnees->urls();
    // Several files, or one that is not local, are refused as a whole rather than narrowed to the
    // first local file.
    if (adresses.size() != 1 || !adresses.front().isLocalFile())
        return {};
    return adresses.front().toLocalFile();
}

}  // namespace

// Counts the handlers in progress on the dialog. Nested ones, such as BConfClick run from a key
// press that is already wrapped, share one count, and only the last to end shows the result and
// follows arriving series. Build it on the stack so it covers the handler's whole body.
class TPendForm::Traitement {
public:
    explicit Traitement(TPendForm& dialogue)
        : m_dialogue(dialogue)
    {
        ++m_dialogue.m_traitements;
    }
    ~Traitement()
    {
        // Doing this here, not in each handler, writes descriptions, focus and announcement once
        // per user action, after every nested step.
        if (--m_dialogue.m_traitements == 0) {
            m_dialogue.Montrer();
            m_dialogue.SuivreSeriesArrivees();
        }
    }
    Traitement(const Traitement&) = delete;
    Traitement& operator=(const Traitement&) = delete;

private:
    TPendForm& m_dialogue;
};

TPendForm::TPendForm(QWidget* parent)
    : TPendForm(std::make_unique<PlateformeQt>(), nullptr, parent)
{
}

TPendForm::TPendForm(Plateforme& plateforme, QWidget* parent)
    : TPendForm(nullptr, &plateforme, parent)
{
}

// Both public constructors end here: given no platform, the dialog owns a PlateformeQt; given one,
// it uses the caller's and owns none. This initializer reads m_plateformePropre, so that member
// has to be declared before m_plateforme.
TPendForm::TPendForm(std::unique_ptr<Plateforme> propre, Plateforme* plateforme, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_plateformePropre(std::move(propre))
    , m_plateforme(plateforme ? plateforme : m_plateformePropre.get())
    , m_ui(std::make_unique<Ui::TPendForm>())
    , m_dossierProgramme(QCoreApplication::applicationDirPath())
    , m_dossierJoueur(DossierSeriesJoueur())
{
    // Makes the Upend resources available, the window icon read below among them.
    Q_INIT_RESOURCE(Upend);
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("PendForm"));
    setWindowTitle(QStringLiteral("Jeu du pendu"));
    setWindowIcon(QIcon(QStringLiteral(":/pendu/icon32.png")));

    const int barre = TGradientCaption::HauteurBarre();
    // The window is the caption bar's height plus the fixed client area. The form has no system
    // frame, so the caption widget serves as the title bar at the top.
    setFixedSize(kLargeurClient, barre + kHauteurClient);
    m_ui->Client->setGeometry(0, barre, kLargeurClient, kHauteurClient);
    m_RxGradientCaption1 = new TGradientCaption(this);
    m_RxGradientCaption1->setObjectName(QStringLiteral("RxGradientCaption1"));
    m_RxGradientCaption1->setGeometry(0, 0, kLargeurClient, barre);
    // FormActivate replaces this caption with TitreDialogue's text each time the dialog is shown.
    m_RxGradientCaption1->setFormCaption(QStringLiteral("PendForm"));

    MettreEnForme(*this, *m_ui, *m_RxGradientCaption1);
    m_ui->SlideBar1->setMax(pendu::kNiveauMax);
    m_ui->SlideBar1->setLabels({QStringLiteral("Niveau 1"), QStringLiteral("Niveau 2"), QStringLiteral("Niveau 3")});
    // Created last so that it can put the drawing beneath every control of the form.
    m_potence = std::make_unique<Potence>(m_ui->Client);
    // Keeps references to the dialog, the form, the caption, the drawing, m_commune and m_partie,
    // so it is made after all of them.
    m_lecteurs = std::make_unique<DescriptionsLecteurs>(*this, *m_ui, *m_RxGradientCaption1, *m_potence,
                                                        m_commune, m_partie);

    m_Timer1 = new QTimer(this);
    m_Timer1->setObjectName(QStringLiteral("Timer1"));
    m_Timer1->setInterval(kIntervalleAvis);

    Relier();
    // Written once now, so that screen readers have names before the first showing; later
    // descriptions come from Montrer.
    m_lecteurs->DecrirePourLecteurs();
    m_ui->MovPanel1->setFocus();
    setAcceptDrops(true);
}

TPendForm::~TPendForm() = default;

void TPendForm::setDossierProgramme(const QString& dossier)
{
    m_dossierProgramme = dossier;
}

void TPendForm::setDossierJoueur(const QString& dossier)
{
    m_dossierJoueur = dossier;
}

QString TPendForm::DossierJoueur() const
{
    return m_dossierJoueur;
}

void TPendForm::setGraine(std::optional<std::uint32_t> graine)
{
    m_graine = graine;
}

void TPendForm::Relier()
{
    // Each connected handler runs inside a Traitement, so that its result is shown and said.
    const auto traiter = [this](void (TPendForm::*gestionnaire)()) {
        return [this, gestionnaire] {
            const Traitement traitement(*this);
            (this->*gestionnaire)();
        };
    };
    // The filter on Client sees mouse moves over the surface. The one on Label4 sees its hover and
    // clicks, and the one on edtLettre its keys and focus. All three run through eventFilter.
    m_ui->Client->installEventFilter(this);
    m_ui->Label4->installEventFilter(this);
    m_ui->edtLettre->setValidator(new ValidateurLettre(m_ui->edtLettre));
    m_ui->edtLettre->installEventFilter(this);
    connect(m_ui->BConf, &QPushButton::clicked, this, traiter(&TPendForm::BConfClick));
    connect(m_ui->btnNouveauMot, &QPushButton::clicked, this, traiter(&TPendForm::btnNouveauMotClick));
    connect(m_ui->btnNouvelleSerie, &QPushButton::clicked, this, traiter(&TPendForm::btnNouvelleSerieClick));
    connect(m_ui->Button1, &QPushButton::clicked, this, traiter(&TPendForm::Button1Click));
    // The close kind: a click is a close request like the caption's close box.
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &QWidget::close);
    // Both close paths end in closeEvent, which asks for confirmation.
    connect(m_RxGradientCaption1, &TGradientCaption::closeRequested, this, &QWidget::close);
    connect(m_ui->SlideBar1, &TSlideBar::changed, this, traiter(&TPendForm::SlideBar1Change));
    connect(m_ui->FileListBox1, &TFileListBox::clicked, this, traiter(&TPendForm::FileListBox1Click));
    // Fires on every text change, including setText from ViderLettre, so BConf follows the box's
    // content.
    connect(m_ui->edtLettre, &QLineEdit::textChanged, this, traiter(&TPendForm::edtLettreChange));
    connect(m_Timer1, &QTimer::timeout, this, traiter(&TPendForm::Timer1Timer));
    for (TStatusPanel* panneau : {m_ui->Panel2, m_ui->Panel3, m_ui->Panel4})
        connect(panneau, &TStatusPanel::mouseMoved, this, traiter(&TPendForm::FormMouseMove));
}

void TPendForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show the program asks for sets up a game; a spontaneous one, sent by the window
    // system, leaves the game as it is.
    if (!event->spontaneous()) {
        const Traitement traitement(*this);
        // Each new showing asks again before closing.
        m_fermetureAcceptee = false;
        FormActivate();
    }
}

void TPendForm::FormActivate()
{
    // A seed given through setGraine makes the same draws on each showing; otherwise the clock
    // seeds them.
    if (m_graine)
        m_partie.Semer(*m_graine);
    else
        m_partie.SemerHorloge();
    m_RxGradientCaption1->setFormCaption(VersQString(TitreDialogue()));
    m_ui->Panel2->setText(VersQString(pendu::kTexteJusteInitial));
    m_ui->Panel3->setText(VersQString(pendu::kTexteScoreInitial));
    m_ui->btnNouveauMot->setEnabled(false);
    // btnNouveauMot was disabled just above, so this only sets and says the level and draws no
    // word; the level's result is then dropped below.
    SlideBar1Change();
    m_resultats.clear();  // the level set at activation is no news
    m_ui->Label3->clear();
    RouvrirChoixDeSerie();
    CreerDossierSeries(m_dossierJoueur);
    m_ui->FileListBox1->setUserDirectory(m_dossierJoueur);
    // The list shows the .pdu files of the program folder by this mask, plus the player's folder
    // as its user directory.
    m_ui->FileListBox1->setMask(QDir(m_dossierProgramme).filePath(QStringLiteral("*.pdu")));
}

void TPendForm::SlideBar1Change()
{
    const QStringList labels = m_ui->SlideBar1->Labels();
    // Position counts from 1; a position beyond the labels gives an empty label through value(),
    // leaving Panel4 with a lone space.
    const int index = m_ui->SlideBar1->Position() - 1;
    m_ui->Panel4->setText(QLatin1Char(' ') + labels.value(index));
    Dire(Resultat::Niveau);
    // The button is enabled only between games, after FinDePartie, so a level change then draws a
    // new word at once. While a word is in play, that word keeps its level.
    if (m_ui->btnNouveauMot->isEnabled())
        btnNouveauMotClick();
}

void TPendForm::btnNouvelleSerieClick()
{
    m_ui->btnNouveauMot->setEnabled(false);
    RouvrirChoixDeSerie();
    m_ui->btnNouvelleSerie->setEnabled(false);
    Focaliser(m_ui->FileListBox1);
}

void TPendForm::RouvrirChoixDeSerie()
{
    // Nothing selected, so that choosing the same series again reloads it.
    m_ui->FileListBox1->setCurrentRow(-1);
    m_ui->MovPanel1->show();
}

void TPendForm::FileListBox1Click()
{
    const Traitement traitement(*this);
    // An empty name means no row is selected, as after RouvrirChoixDeSerie.
    const QString nom = m_ui->FileListBox1->FileName();
    if (nom.isEmpty())
        return;
    // Charger gives a message only when the file cannot be used. The picker then stays open for
    // another choice, since only JouerSerie hides it.
    if (const auto message = m_motsATirer.Charger(std::filesystem::path(m_ui->FileListBox1->NativeFilePath().toStdString()))) {
        m_plateforme->MessageBox(this, Plateforme::TypeMessage::Erreur, VersQString(*message));
        return;
    }
    JouerSerie(nom);
}

void TPendForm::JouerSerie(const QString& nom)
{
    m_ui->Label2->setText(NomAffiche(nom));
    m_ui->MovPanel1->hide();
    // Tells btnNouveauMotClick that an exhausted series came from a fresh choice, so that it
    // reopens the picker; it is set only for this one call.
    m_choixDeSerie = true;
    btnNouveauMotClick();
    m_choixDeSerie = false;
}

void TPendForm::OuvrirSerie(const QString& chemin)
{
    // Only the latest path is kept: a second drop before the first is taken replaces it.
    m_cheminArrive = chemin;
    // Inside a handler, the Traitement's end calls SuivreSeriesArrivees instead.
    if (m_traitements == 0)
        SuivreSeriesArrivees();
}

// Once no handler runs (a box may be open inside one), and once the dialog has been set up.
void TPendForm::SuivreSeriesArrivees()
{
    // There is work when a path has arrived, or when a waiting series can start because no word is
    // in play.
    const bool aFaire = !m_cheminArrive.isEmpty() || (m_serieSuivante && !m_partie.EnCours());
    // m_suiteProgrammee allows one queued call at a time. A hidden dialog waits for showEvent,
    // whose Traitement asks again.
    if (m_suiteProgrammee || !aFaire || !isVisible())
        return;
    m_suiteProgrammee = true;
    // Queued, so that it runs from the event loop after the current handler, and any box it
    // opened, have returned.
    QMetaObject::invokeMethod(this, &TPendForm::SerieArrivee, Qt::QueuedConnection);
}

void TPendForm::SerieArrivee()
{
    // Cleared first, so that a request made from here on can queue a new call.
    m_suiteProgrammee = false;
    if (m_traitements > 0 || !isVisible())
        return;  // asked again when the handler ends, or when the dialog shows
    const Traitement traitement(*this);
    // The path is taken and cleared at once, so a file that fails to load is dropped and not
    // retried.
    if (const QString chemin = std::exchange(m_cheminArrive, {}); !chemin.isEmpty()) {
        pendu::ListeMots liste;
        if (const auto message = liste.Charger(CheminSysteme(chemin))) {
            m_plateforme->MessageBox(this, Plateforme::TypeMessage::Erreur, VersQString(*message));
            return;
        }
        // A new arrival replaces any series already waiting.
        m_serieSuivante = SerieSuivante{std::move(liste), QFileInfo(chemin).fileName()};
        if (m_partie.EnCours()) {
            // A word in play is never lost: the series waits for its end, and says so.
            m_lecteurs->setSerieSuivante(NomAffiche(m_serieSuivante->nom));
            AfficherAvis();
            Dire(Resultat::SerieSuivante);
            return;
        }
    }
    // Also reached with no arrival, when a waiting series finds the game over; this is where the
    // waiting series starts.
    if (!m_serieSuivante || m_partie.EnCours())
        return;
    // Moved out and cleared before JouerSerie, so that the Traitement's end finds nothing left to
    // start.
    SerieSuivante suivante = std::move(*m_serieSuivante);
    m_serieSuivante.reset();
    m_lecteurs->setSerieSuivante(QString());
    AfficherAvis();
    m_motsATirer = std::move(suivante.liste);
    JouerSerie(suivante.nom);
}

void TPendForm::AfficherAvis()
{
    if (m_Timer1->isActive())
        return;  // the notice of a letter already tried has its time first
    if (!m_serieSuivante) {
        m_ui->Label3->clear();
        return;
    }
    const QString avis = QStringLiteral("Ensuite : %1").arg(NomAffiche(m_serieSuivante->nom));
    // Cut to Label3's width on screen; screen readers get the full name from DescriptionsLecteurs.
    m_ui->Label3->setText(m_ui->Label3->fontMetrics().elidedText(avis, Qt::ElideRight, m_ui->Label3->width()));
}

void TPendForm::btnNouveauMotClick()
{
    // When the series is exhausted, the previous game's drawing, letter box and word are left as
    // they were; only the button goes off.
    if (m_partie.TirerMot(m_motsATirer, m_ui->SlideBar1->Position()) == pendu::Tirage::SerieEpuisee) {
        m_plateforme->MessageBox(this, Plateforme::TypeMessage::Avertissement,
                                VersQString(pendu::kTextePlusDeMots));
        m_ui->btnNouveauMot->setEnabled(false);
        if (m_choixDeSerie) {
            // No game could start from the chosen series: let the player choose another one.
            RouvrirChoixDeSerie();
            Focaliser(m_ui->FileListBox1);
        }
        return;
    }
    CacheShapes();
    // Emptied before the box is enabled, so BConf goes off through edtLettreChange.
    ViderLettre(*m_ui->edtLettre);
    m_ui->edtLettre->setEnabled(true);
    Focaliser(m_ui->edtLettre);
    // Afficher puts the caret of the new word at its start, so a long word shows its beginning.
    m_ui->edtMot->Afficher(VersQString(m_partie.MotAffiche));
    m_ui->btnNouveauMot->setEnabled(false);
    m_ui->btnNouvelleSerie->setEnabled(false);
    Dire(Resultat::NouveauMot);
}

void TPendForm::CacheShapes()
{
    m_potence->CacheShapes();
}

void TPendForm::BConfClick()
{
    const Traitement traitement(*this);
    const std::optional<pendu::Texte> lettre = DepuisQString(m_ui->edtLettre->text());
    // Only a single Windows-1252 character is proposed; an empty box, two characters, or one
    // outside the code page does nothing.
    if (!lettre || lettre->size() != 1)
        return;
    // Upper-cased before the game sees it, so "e" and "E" are the same proposal.
    const char proposee = static_cast<char>(pendu::Majuscule(static_cast<unsigned char>(lettre->front())));
    const pendu::Proposition p = m_partie.Proposer(static_cast<unsigned char>(proposee));
    using Issue = pendu::Proposition::Issue;
    // A refused character beeps once and is cleared, with nothing said.
    if (p.issue == Issue::Refusee) {
        m_plateforme->Beep();
        ViderLettre(*m_ui->edtLettre);
        return;
    }
    // The game decides the number of beeps for each outcome past refusal.
    for (int i = 0; i < p.bips; ++i)
        m_plateforme->Beep();
    if (p.issue == Issue::DejaEssayee) {
        // Kept, and replaced by the player's next key, where it used to swallow it. Not selected:
        // a screen reader would say the selection first and the notice seconds later.
        m_lettreRepetee = m_ui->edtLettre->text();
        m_ui->Label3->setText(VersQString(pendu::kTexteDejaEssayee));
        // A repeat while a notice is already showing keeps the first timer's end rather than
        // restarting it.
        if (!m_Timer1->isActive())
            m_Timer1->start();
        Dire(Resultat::DejaEssayee);
        return;
    }
    m_ui->edtMot->Afficher(VersQString(m_partie.MotAffiche));
    ViderLettre(*m_ui->edtLettre);
    // The drawing parts this proposal reveals, by shape number.
    for (const int forme : p.formes)
        m_potence->Montrer(forme);
    // At the end of a game the message box says it.
    if (p.issue == Issue::EnCours) {
        m_lecteurs->setLettreTrouvee(proposee);
        // Set before Dire, because TexteResultat reads it only later, in Montrer.
        Dire(p.touche ? Resultat::LettreTrouvee : Resultat::LettreRatee);
    }
    // The message box opens inside the handler; arriving series still wait for the Traitement's
    // end.
    if (p.issue == Issue::Perdue || p.issue == Issue::Gagnee)
        FinDePartie(p.message);
    // After a finished game the box is disabled and takes no focus.
    if (m_ui->edtLettre->isEnabled())
        Focaliser(m_ui->edtLettre);
}

void TPendForm::FinDePartie(const pendu::Texte& message)
{
    // The box is shown before the counts change, so the panels change once it is closed.
    m_plateforme->MessageBox(this, Plateforme::TypeMessage::Information, VersQString(message));
    m_ui->btnNouveauMot->setEnabled(true);
    m_ui->btnNouvelleSerie->setEnabled(true);
    m_commune.CompterMotJoue();
    EcrirePanneaux();
    m_ui->edtLettre->setEnabled(false);
    // At the next description, in Montrer, the field's spoken form turns to having no word in
    // play.
    m_ui->edtMot->clear();
}

void TPendForm::Dire(Resultat resultat)
{
    // Results queue until Montrer. A result pushed twice is said twice, joined with the others in
    // order.
    m_resultats.push_back(resultat);
}

void TPendForm::Focaliser(QWidget* controle)
{
    // Only the last request counts, and the focus moves in Montrer, after every step of the
    // handler.
    m_focus = controle;
}

void TPendForm::Montrer()
{
    // Descriptions come first, so the control that takes the focus already has its new name.
    m_lecteurs->DecrirePourLecteurs();
    if (QWidget* controle = m_focus.data()) {
        m_focus.clear();
        controle->setFocus();
    }
    // Said after the focus moved: a reader presenting the new focus would cut it short.
    m_lecteurs->Annoncer(std::exchange(m_resultats, {}));
}

void TPendForm::EcrirePanneaux()
{
    m_ui->Panel2->setText(VersQString(m_commune.TexteJustes()));
    m_ui->Panel3->setText(VersQString(m_commune.TexteScore()));
}

void TPendForm::edtLettreChange()
{
    m_ui->BConf->setEnabled(!m_ui->edtLettre->text().isEmpty());
}

void TPendForm::edtLettreEnter()
{
    EclairerLettre(*m_ui->edtLettre, true);
}

void TPendForm::edtLettreExit()
{
    EclairerLettre(*m_ui->edtLettre, false);
}

bool TPendForm::edtLettreKeyPress(QKeyEvent* touche)
{
    // Returning true swallows the key in eventFilter; false lets the box handle it.
    switch (FiltrerToucheLettre(*touche)) {
    case ToucheLettre::Refuser:
        m_plateforme->Beep();
        return true;
    case ToucheLettre::Confirmer:
        // With BConf off, that is with an empty box, Enter goes on to the box.
        if (!m_ui->BConf->isEnabled())
            return false;
        BConfClick();
        return true;
    case ToucheLettre::Laisser:
        // After a repeated letter, the next key that types replaces it. The whole text is selected
        // so the key overwrites it: a repeated E followed by F leaves F.
        if (!m_lettreRepetee.isEmpty() && !touche->text().isEmpty() && m_ui->edtLettre->text() == m_lettreRepetee)
            m_ui->edtLettre->selectAll();  // typed over
        break;
    }
    return false;
}

void TPendForm::Timer1Timer()
{
    // A letter typed over the repeated one since is the player's next proposal.
    if (m_ui->edtLettre->text() == std::exchange(m_lettreRepetee, {}))
        ViderLettre(*m_ui->edtLettre);
    // Stopped before AfficherAvis, which leaves Label3 alone while the timer runs.
    m_Timer1->stop();
    AfficherAvis();
    if (m_ui->edtLettre->isEnabled())
        Focaliser(m_ui->edtLettre);
}

bool TPendForm::FormCloseQuery()
{
    // Any answer but Oui keeps the dialog open and sends the focus back to the letter box if it is
    // in use.
    if (m_plateforme->MessageBox(this, Plateforme::TypeMessage::Confirmation,
                                QStringLiteral("Voulez-vous vraiment quitter le jeu"))
        == Plateforme::Reponse::Oui)
        return true;
    if (m_ui->edtLettre->isEnabled())
        Focaliser(m_ui->edtLettre);
    return false;
}

void TPendForm::FormClose()
{
    m_ui->edtLettre->setEnabled(false);
    // Closing the dialog ends the application, not only the modal showing.
    QCoreApplication::quit();
}

void TPendForm::reject()
{
    close();
}

void TPendForm::closeEvent(QCloseEvent* event)
{
    const Traitement traitement(*this);
    // Once accepted, later close requests pass without asking again until showEvent resets the
    // flag.
    if (!m_fermetureAcceptee) {
        if (!FormCloseQuery()) {
            event->ignore();
            return;
        }
        m_fermetureAcceptee = true;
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
        // Enter clicks the focused push button, and does nothing elsewhere, in place of QDialog's
        // default-button handling.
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
    if (suivant && focusWidget() == m_ui->MovPanel1 && m_ui->FileListBox1->isEnabled()) {
        m_ui->FileListBox1->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QDialog::focusNextPrevChild(suivant);
}

void TPendForm::FormMouseMove()
{
    // A move over the surface or the panels turns the link from bold back to underlined only. The
    // font is set only when it changes, and Label4MouseMove does the reverse.
    QFont police = m_ui->Label4->font();
    if (police.bold()) {
        police.setBold(false);
        police.setUnderline(true);
        m_ui->Label4->setFont(police);
    }
}

void TPendForm::Label4MouseMove()
{
    QFont police = m_ui->Label4->font();
    if (!police.bold()) {
        police.setBold(true);
        police.setUnderline(true);
        m_ui->Label4->setFont(police);
    }
}

void TPendForm::Label4Click()
{
    m_plateforme->Ouvrir(QUrl(QStringLiteral(PENDU_SITE_URL)));
}

void TPendForm::Button1Click()
{
    // The help page is read from the program folder, which setDossierProgramme can change.
    m_plateforme->Ouvrir(QUrl::fromLocalFile(QDir(m_dossierProgramme).filePath(QStringLiteral("GibettoDoc.htm"))));
}

bool TPendForm::eventFilter(QObject* objet, QEvent* event)
{
    if (objet == m_ui->edtLettre) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            // Keys reach the handler through this filter, not through traiter, so the Traitement
            // is made here.
            const Traitement traitement(*this);
            return edtLettreKeyPress(static_cast<QKeyEvent*>(event));
        }
        case QEvent::EnabledChange:
            // A disabled box has no focus, whether or not the window was active to hear it leave.
            if (!m_ui->edtLettre->isEnabled())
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
    } else if (objet == m_ui->Label4) {
        if (event->type() == QEvent::MouseMove) {
            Label4MouseMove();
            return true;  // the surface beneath must not take it back
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* souris = static_cast<QMouseEvent*>(event);
            // Only a left release inside the label opens the link, so a press dragged off it does
            // nothing.
            if (souris->button() == Qt::LeftButton && m_ui->Label4->rect().contains(souris->position().toPoint()))
                Label4Click();
        }
    } else if (objet == m_ui->Client && event->type() == QEvent::MouseMove) {
        FormMouseMove();
    }
    // Events not returned above still go on to their object.
    return QDialog::eventFilter(objet, event);
}

void TPendForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Ignored unless exactly one local file is dragged, so the drop is offered only for that.
    if (FichierApporte(event->mimeData()).isEmpty())
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TPendForm::dragMoveEvent(QDragMoveEvent* event)
{
    if (FichierApporte(event->mimeData()).isEmpty())
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TPendForm::dropEvent(QDropEvent* event)
{
    const QString chemin = FichierApporte(event->mimeData());
    if (chemin.isEmpty())
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // After the drop is over: the program the file came from waits for its end, and a box may follow.
    QMetaObject::invokeMethod(this, [this, chemin] { DeposerFichier(chemin); }, Qt::QueuedConnection);
}

void TPendForm::DeposerFichier(const QString& chemin)
{
    const Traitement traitement(*this);
    // canonicalPath is empty for a folder that does not exist, which sends the file to be played
    // where it lies.
    const QString dossier = QDir(m_dossierJoueur).canonicalPath();
    // Nowhere to keep it, or already there: played from where it lies.
    if (m_dossierJoueur.isEmpty() || dossier.isEmpty() || QFileInfo(chemin).canonicalPath() == dossier) {
        OuvrirSerie(chemin);
        return;
    }
    // Gives the copy's path, or a message when the copy fails.
    const std::variant<QString, pendu::Texte> copie = CopierSerie(chemin, m_dossierJoueur);
    if (const auto* message = std::get_if<pendu::Texte>(&copie)) {
        m_plateforme->MessageBox(this, Plateforme::TypeMessage::Erreur, VersQString(*message));
        return;
    }
    m_ui->FileListBox1->Actualiser();  // listed at once, before the folder's watcher tells
    // The copy in the player's folder, not the dropped file, is what gets played.
    OuvrirSerie(std::get<QString>(copie));
}
