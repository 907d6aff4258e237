#pragma once
// The game dialog, where the whole game is played.

#include <QDialog>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Commune.h"
#include "ListeMots.h"
#include "Partie.h"

class QTimer;
class DescriptionsLecteurs;
class Plateforme;
class Potence;
class TGradientCaption;
enum class Resultat;

namespace Ui {
class TPendForm;
}

// The controls keep the names the game was designed with (PendForm.ui); what each one is:
//   Label2              the chosen series' name
//   Label3              the notice (a letter already tried, the series that comes next)
//   Label4              the link to more games, along the bottom
//   Label1              the picker's prompt, "Cliquer sur un fichier de mots"
//   Image1              the picture of a clover and a flying child
//   Bevel1, Shape1...15 the gallows drawing (Potence): its frame and its fifteen shapes
//   edtLettre           the letter box
//   edtMot              the word to find, its letters found so far
//   BConf               "Confirmer": plays the letter in the box
//   btnNouveauMot       "Nouveau mot": draws the next word of the series
//   btnNouvelleSerie    "Nouvelle série": shows the series picker again
//   Button1             "Aide": opens the help
//   BitBtn1             "Fermer": closes the game
//   Panel2              words found out of words played
//   Panel3              the score
//   Panel4              the level, with SlideBar1 in it
//   SlideBar1           the level, 1 to 3
//   MovPanel1           the series picker, which the player can drag
//   FileListBox1        the picker's list of series files
//   Timer1              clears the notice
//   RxGradientCaption1  the title bar, painted in a gradient
//   ListBox1            not a control here: the word list m_motsATirer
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

    const pendu::Commune& Totaux() const { return m_commune; }
    const pendu::Partie& PartieEnCours() const { return m_partie; }
    const pendu::ListeMots& MotsATirer() const { return m_motsATirer; }
    Potence& Dessin() const { return *m_potence; }

public slots:
    // Plays the series file at this path as if it had been chosen in the picker: at once, or, while a
    // word is in play, as soon as that word ends (the dialog says which series comes next). The file
    // is read when it arrives, through the picker's opener; one that cannot be read is refused with
    // the usual box. A later file replaces one still waiting.
    void OuvrirSerie(const QString& chemin);
    void FileListBox1Click();
    void BConfClick();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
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
    void SerieArrivee();
    void DeposerFichier(const QString& chemin);

private:
    // Every handler runs inside one. When the outermost one ends, the dialog shows and says its result
    // in one place (Montrer): descriptions, then the result said, then the focus moved.
    class Traitement;
    void Montrer();
    void Dire(Resultat resultat);
    void Focaliser(QWidget* controle);

    TPendForm(std::unique_ptr<Plateforme> propre, Plateforme* plateforme, QWidget* parent);
    void Relier();
    bool FormCloseQuery();
    void FormClose();
    void RouvrirChoixDeSerie();
    // Returns true when the key was swallowed.
    bool edtLettreKeyPress(QKeyEvent* touche);
    void EcrirePanneaux();
    void FinDePartie(const pendu::Texte& message);
    // Plays the series now in the word list, of that file name: names it, hides the picker, draws.
    void JouerSerie(const QString& nom);
    void AfficherAvis();
    void SuivreSeriesArrivees();

    std::unique_ptr<Plateforme> m_plateformePropre;
    Plateforme* m_plateforme;
    std::unique_ptr<Ui::TPendForm> m_ui;
    std::unique_ptr<Potence> m_potence;
    std::unique_ptr<DescriptionsLecteurs> m_lecteurs;
    TGradientCaption* m_RxGradientCaption1 = nullptr;
    QTimer* m_Timer1 = nullptr;

    pendu::Commune m_commune;
    pendu::Partie m_partie{m_commune};
    pendu::ListeMots m_motsATirer;  // the chosen series' entries not drawn yet

    QString m_dossierProgramme;
    QString m_dossierJoueur;
    std::optional<std::uint32_t> m_graine;
    bool m_choixDeSerie = false;     // the draw runs right after a series was chosen in the picker
    QString m_cheminArrive;          // a series file handed over, not read yet
    struct SerieSuivante {
        pendu::ListeMots liste;
        QString nom;
    };
    std::optional<SerieSuivante> m_serieSuivante;  // read, played when the word in play ends
    bool m_suiteProgrammee = false;
    QString m_lettreRepetee;  // the letter already tried, left in the box until the notice ends
    bool m_fermetureAcceptee = false;
    int m_traitements = 0;  // handlers running, nested
    std::vector<Resultat> m_resultats;  // what the running handlers came to, in order
    QPointer<QWidget> m_focus;  // where the focus goes once the result is said
};
