#include "Upend.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>

#include "Apparence.h"
#include "Bevel.h"
#include "Brouillage.h"
#include "ChampMot.h"
#include "DescriptionsLecteurs.h"
#include "DossierJoueur.h"
#include "FileListBox.h"
#include "FiltreLettre.h"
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

constexpr int kIntervalleAvis = 2500;
// The form's client area, beneath the caption.
constexpr int kLargeurClient = 629;
constexpr int kHauteurClient = 356;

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
    setFixedSize(kLargeurClient, barre + kHauteurClient);
    ui_->Client->setGeometry(0, barre, kLargeurClient, kHauteurClient);
    RxGradientCaption1_ = new TGradientCaption(this);
    RxGradientCaption1_->setObjectName(QStringLiteral("RxGradientCaption1"));
    RxGradientCaption1_->setGeometry(0, 0, kLargeurClient, barre);
    RxGradientCaption1_->setFormCaption(QStringLiteral("PendForm"));

    MettreEnForme(*this, *ui_, *RxGradientCaption1_);
    ui_->SlideBar1->setMax(pendu::kNiveauMax);
    ui_->SlideBar1->setLabels({QStringLiteral("Niveau 1"), QStringLiteral("Niveau 2"), QStringLiteral("Niveau 3")});
    // Created last so that it can put the drawing beneath every control of the form.
    potence_ = std::make_unique<Potence>(ui_->Client);
    m_lecteurs = std::make_unique<DescriptionsLecteurs>(*this, *ui_, *RxGradientCaption1_, *potence_, commune_, partie_);

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setInterval(kIntervalleAvis);

    Relier();
    m_lecteurs->DecrirePourLecteurs();
    ui_->MovPanel1->setFocus();
}

TPendForm::~TPendForm() = default;

void TPendForm::setDossierProgramme(const QString& dossier)
{
    dossierProgramme_ = dossier;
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

void TPendForm::Relier()
{
    ui_->Client->installEventFilter(this);
    ui_->Label4->installEventFilter(this);
    ui_->edtLettre->setValidator(new ValidateurLettre(ui_->edtLettre));
    ui_->edtLettre->installEventFilter(this);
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
    ui_->Panel2->setText(VersQString(pendu::TexteJusteInitial));
    ui_->Panel3->setText(VersQString(pendu::TexteScoreInitial));
    ui_->btnNouveauMot->setEnabled(false);
    SlideBar1Change();
    ui_->Label3->clear();
    RouvrirChoixDeSerie();
    CreerDossierSeries(dossierJoueur_);
    ui_->FileListBox1->setUserDirectory(dossierJoueur_);
    ui_->FileListBox1->setMask(QDir(dossierProgramme_).filePath(QStringLiteral("*.pdu")));
    m_lecteurs->DecrirePourLecteurs();
}

void TPendForm::SlideBar1Change()
{
    const QStringList labels = ui_->SlideBar1->Labels();
    const int index = ui_->SlideBar1->Position() - 1;
    ui_->Panel4->setText(QLatin1Char(' ') + labels.value(index));
    m_lecteurs->DecrirePourLecteurs();
    if (ui_->btnNouveauMot->isEnabled())
        btnNouveauMotClick();
}

void TPendForm::btnNouvelleSerieClick()
{
    ui_->btnNouveauMot->setEnabled(false);
    RouvrirChoixDeSerie();
    ui_->btnNouvelleSerie->setEnabled(false);
    ui_->FileListBox1->setFocus();
    m_lecteurs->DecrirePourLecteurs();
}

void TPendForm::RouvrirChoixDeSerie()
{
    // Nothing selected, so that choosing the same series again reloads it.
    ui_->FileListBox1->setCurrentRow(-1);
    ui_->MovPanel1->show();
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
                                VersQString(pendu::TextePlusDeMots));
        ui_->btnNouveauMot->setEnabled(false);
        if (choixDeSerie_) {
            // No game could start from the chosen series: let the player choose another one.
            RouvrirChoixDeSerie();
            ui_->FileListBox1->setFocus();
        }
        m_lecteurs->DecrirePourLecteurs();
        return;
    }
    CacheShapes();
    ui_->edtLettre->clear();
    ui_->edtLettre->setEnabled(true);
    ui_->edtLettre->setFocus();
    ui_->edtMot->setText(VersQString(partie_.MotAffiche));
    ui_->btnNouveauMot->setEnabled(false);
    ui_->btnNouvelleSerie->setEnabled(false);
    m_lecteurs->DecrirePourLecteurs();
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
        ui_->Label3->setText(VersQString(pendu::TexteDejaEssayee));
        if (!Timer1_->isActive())
            Timer1_->start();
        m_lecteurs->DecrirePourLecteurs();
        return;
    }
    ui_->edtMot->setText(VersQString(partie_.MotAffiche));
    ui_->edtLettre->clear();
    for (const int forme : p.formes)
        potence_->Montrer(forme);
    m_lecteurs->DecrirePourLecteurs();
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
    m_lecteurs->DecrirePourLecteurs();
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
    EclairerLettre(*ui_->edtLettre, true);
}

void TPendForm::edtLettreExit()
{
    EclairerLettre(*ui_->edtLettre, false);
}

bool TPendForm::edtLettreKeyPress(QKeyEvent* touche)
{
    switch (FiltrerToucheLettre(*touche)) {
    case ToucheLettre::Refuser:
        plateforme_->Beep();
        return true;
    case ToucheLettre::Confirmer:
        if (!ui_->BConf->isEnabled())
            return false;
        BConfClick();
        return true;
    case ToucheLettre::Laisser:
        break;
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
    m_lecteurs->DecrirePourLecteurs();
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
