#pragma once
// The game dialog, where the whole game is played.

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

#include "Commune.h"
#include "ListeMots.h"
#include "Partie.h"

class QTimer;
class DescriptionsLecteurs;
class Plateforme;
class Potence;
class TGradientCaption;

namespace Ui {
class TPendForm;
}

class TPendForm : public QDialog {
    Q_OBJECT
public:
    // The game's own desktop services (real message boxes, beep and shell).
    explicit TPendForm(QWidget* parent = nullptr);
    // Message boxes, beep and shell through the given platform, which must outlive the dialog.
    explicit TPendForm(Plateforme& plateforme, QWidget* parent = nullptr);
    ~TPendForm() override;

    // The folder whose series the picker lists and where help lies; the program's folder unless set.
    void setDossierProgramme(const QString& dossier);
    // The player's own series folder, listed with the program's one; created at activation when
    // missing. The per-user data folder's "jeu-du-pendu/series" unless set; empty for none.
    void setDossierJoueur(const QString& dossier);
    QString DossierJoueur() const;
    // A fixed seed for the word draw instead of the clock (screenshots, tests).
    void setGraine(std::optional<std::uint32_t> graine);

    const pendu::Commune& Totaux() const { return commune_; }
    const pendu::Partie& PartieEnCours() const { return partie_; }
    const pendu::ListeMots& ListBox1() const { return listBox1_; }
    Potence& Dessin() const { return *potence_; }

public slots:
    void FileListBox1Click();
    void BConfClick();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool suivant) override;
    bool eventFilter(QObject* objet, QEvent* event) override;

private slots:
    void FormActivate();
    void FormMouseMove();
    void Label4Click();
    void Label4MouseMove();
    void SlideBar1Change();
    void btnNouvelleSerieClick();
    void btnNouveauMotClick();
    void CacheShapes();
    void edtLettreChange();
    void edtLettreEnter();
    void edtLettreExit();
    void Timer1Timer();
    void Button1Click();

private:
    TPendForm(std::unique_ptr<Plateforme> propre, Plateforme* plateforme, QWidget* parent);
    void Relier();
    bool FormCloseQuery();
    void FormClose();
    void RouvrirChoixDeSerie();
    // Returns true when the key was swallowed.
    bool edtLettreKeyPress(QKeyEvent* touche);
    void EcrirePanneaux();
    void FinDePartie(const pendu::Texte& message);

    std::unique_ptr<Plateforme> plateformePropre_;
    Plateforme* plateforme_;
    std::unique_ptr<Ui::TPendForm> ui_;
    std::unique_ptr<Potence> potence_;
    std::unique_ptr<DescriptionsLecteurs> m_lecteurs;
    TGradientCaption* RxGradientCaption1_ = nullptr;
    QTimer* Timer1_ = nullptr;

    pendu::Commune commune_;
    pendu::Partie partie_{commune_};
    pendu::ListeMots listBox1_;

    QString dossierProgramme_;
    QString dossierJoueur_;
    std::optional<std::uint32_t> graine_;
    bool choixDeSerie_ = false;     // the draw runs right after a series was chosen in the picker
    bool fermetureAcceptee_ = false;
};
