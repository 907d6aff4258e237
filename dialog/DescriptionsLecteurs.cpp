#include "DescriptionsLecteurs.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>

#include <algorithm>

#include "Bevel.h"
#include "Commune.h"
#include "GradientCaption.h"
#include "ListeMots.h"
#include "Partie.h"
#include "Potence.h"
#include "Shape.h"
#include "Texte8.h"
#include "ui_PendForm.h"

namespace {

QString Erreurs(int n)
{
    return n > 1 ? QStringLiteral("%1 erreurs").arg(n) : QStringLiteral("%1 erreur").arg(n);
}

// A character as a word: a speech synthesiser says nothing for a lone hyphen or apostrophe.
QString Caractere(char octet)
{
    switch (octet) {
    case ' ':
        return QStringLiteral("espace");
    case '-':
        return QStringLiteral("trait d'union");
    case '\'':
        return QStringLiteral("apostrophe");
    default:
        return VersQString(std::string_view(&octet, 1));
    }
}

// The masked word as a screen reader should say it: its letters, and "lettre cachée" for a bullet.
// Every position is spelled out, also past what the word field shows: the player needs them all.
QString LectureMot(const pendu::Texte& mot)
{
    QStringList parties;
    for (const char octet : mot)
        parties << (octet == pendu::kPuce ? QStringLiteral("lettre cachée") : Caractere(octet));
    return parties.join(QStringLiteral(", "));
}

// A hit, short: the character found and how many times, then the word with each run of hidden
// characters as its count ("C : deux fois. 1 cachée, C, 2 cachées, C").
QString LectureTrouvee(const pendu::Texte& mot, char lettre)
{
    static const QStringList kFois = {QString(), QStringLiteral("une"), QStringLiteral("deux"), QStringLiteral("trois"),
                                      QStringLiteral("quatre"), QStringLiteral("cinq"), QStringLiteral("six")};
    const auto n = static_cast<int>(std::count(mot.begin(), mot.end(), lettre));
    QStringList parties;
    int cachees = 0;
    const auto finir = [&] {
        if (cachees > 0)
            parties << (cachees > 1 ? QStringLiteral("%1 cachées") : QStringLiteral("%1 cachée")).arg(cachees);
        cachees = 0;
    };
    for (const char octet : mot) {
        if (octet == pendu::kPuce) {
            ++cachees;
            continue;
        }
        finir();
        parties << Caractere(octet);
    }
    finir();
    return QStringLiteral("%1 : %2 fois. %3")
        .arg(Caractere(lettre), n < kFois.size() ? kFois[n] : QString::number(n), parties.join(QStringLiteral(", ")));
}

// Marks the announcement. It has no object name: it is no control, and nothing reaches it by name.
constexpr char kProprieteAnnonce[] = "penduAnnonce";

// What the announcement is to a screen reader: a notification whose name is the text said, right
// under the application. Orca reads every ancestor of a notification first: under the dialog, the
// whole dialog, seconds long, and the player's next key threw the result away before it was heard.
class AnnonceAccessible final : public QAccessibleWidget {
public:
    explicit AnnonceAccessible(QWidget* annonce)
        : QAccessibleWidget(annonce, QAccessible::Notification)
    {
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
};

QAccessibleInterface* FabriqueAnnonce(const QString& classe, QObject* objet)
{
    if (classe == QLatin1String("QWidget") && objet != nullptr && objet->property(kProprieteAnnonce).toBool())
        return new AnnonceAccessible(static_cast<QWidget*>(objet));
    return nullptr;
}

// Marked before it has a parent, so that no interface of another kind is made for it first.
QWidget* NouvelleAnnonce(QWidget& dialogue)
{
    static const bool fabrique = [] {
        QAccessible::installFactory(&FabriqueAnnonce);
        return true;
    }();
    Q_UNUSED(fabrique);
    auto* annonce = new QWidget;
    annonce->setProperty(kProprieteAnnonce, true);
    annonce->setParent(&dialogue);
    return annonce;
}

}  // namespace

DescriptionsLecteurs::DescriptionsLecteurs(QWidget& dialogue, Ui::TPendForm& ui, TGradientCaption& titre,
                                           Potence& potence, const pendu::Commune& commune,
                                           const pendu::Partie& partie)
    : m_dialogue(dialogue)
    , m_ui(ui)
    , m_titre(titre)
    , m_potence(potence)
    , m_commune(commune)
    , m_partie(partie)
    , m_annonce(NouvelleAnnonce(dialogue))
{
    // No size: it paints nothing and takes no click, whatever lies beneath.
    m_annonce->setGeometry(0, 0, 0, 0);
    m_annonce->setFocusPolicy(Qt::NoFocus);
    m_annonce->hide();
}

void DescriptionsLecteurs::Annoncer(const std::vector<Resultat>& resultats)
{
    QStringList textes;
    for (const Resultat resultat : resultats)
        textes << TexteResultat(resultat);
    textes.removeAll(QString());
    if (textes.isEmpty())
        return;
    m_annonce->hide();
    m_annonce->setAccessibleName(textes.join(QStringLiteral(". ")));
    m_annonce->show();
}

QString DescriptionsLecteurs::Annonce() const
{
    return m_annonce->accessibleName();
}

void DescriptionsLecteurs::setLettreTrouvee(char lettre)
{
    m_lettreTrouvee = lettre;
}

void DescriptionsLecteurs::setSerieSuivante(const QString& nom)
{
    m_serieSuivante = nom;
}

QString DescriptionsLecteurs::TexteResultat(Resultat resultat)
{
    switch (resultat) {
    case Resultat::LettreTrouvee:
        return m_partie.EnCours() ? LectureTrouvee(m_partie.MotAffiche, m_lettreTrouvee) : QString();
    case Resultat::LettreRatee:
        return QStringLiteral("%1 sur %2").arg(Erreurs(m_partie.NbErreurs)).arg(pendu::ErreursMax(m_commune.Niveau));
    case Resultat::DejaEssayee:
        return VersQString(pendu::kTexteDejaEssayee);
    case Resultat::NouveauMot: {
        const int n = m_partie.LongueurMot;
        return QStringLiteral("Série %1 : %2 %3 à trouver")
            .arg(m_ui.Label2->text())
            .arg(n)
            .arg(n > 1 ? QStringLiteral("caractères") : QStringLiteral("caractère"));
    }
    case Resultat::Niveau:
        return m_ui.Panel4->text().trimmed();
    case Resultat::SerieSuivante:
        return QStringLiteral("Série suivante : %1, dès la fin de ce mot").arg(m_serieSuivante);
    }
    return {};
}

void DescriptionsLecteurs::DecrirePourLecteurs()
{
    // Only what changed is set: Qt sends an event for each write, and a screen reader flooded with
    // them drops the rest, the announcement with them.
    const auto decrire = [](QWidget* controle, const QString& nom, const QString& description) {
        if (controle->accessibleName() != nom)
            controle->setAccessibleName(nom);
        if (controle->accessibleDescription() != description)
            controle->setAccessibleDescription(description);
    };
    decrire(&m_dialogue, QStringLiteral("Jeu du pendu"), QStringLiteral("Fenêtre du jeu du pendu"));
    decrire(m_ui.Client, QStringLiteral("Plateau de jeu"), QStringLiteral("Le dessin du pendu, le mot et les commandes"));
    decrire(&m_titre, m_titre.FormCaption(), QStringLiteral("Barre de titre"));
    const QString serie = m_ui.Label2->text();
    decrire(m_ui.Label2, serie.isEmpty() ? QStringLiteral("Aucune série choisie") : QStringLiteral("Série : %1").arg(serie),
            QStringLiteral("Nom de la série de mots en cours"));
    decrire(m_ui.Image1, QStringLiteral("Illustration"),
            QStringLiteral("Un trèfle violet relié par un fil à un petit enfant qui vole"));
    QString avis = m_ui.Label3->text();
    // The notice of the next series may be cut short on the screen, never in speech.
    if (!m_serieSuivante.isEmpty() && avis.startsWith(QStringLiteral("Ensuite : ")))
        avis = QStringLiteral("Série suivante : %1").arg(m_serieSuivante);
    decrire(m_ui.Label3, avis.isEmpty() ? QStringLiteral("Aucun avis") : avis, QStringLiteral("Avis du jeu"));
    decrire(m_ui.Label4, m_ui.Label4->text(), QStringLiteral("Ouvre la page du site Brindavel dans le navigateur"));
    decrire(m_ui.edtLettre, QStringLiteral("Lettre proposée"), m_ui.edtLettre->toolTip());
    const QString& mot = LectureMotEnJeu();
    m_ui.edtMot->setLecture(mot);
    decrire(m_ui.edtMot, QStringLiteral("Mot à trouver : %1").arg(mot),
            QStringLiteral("Le mot à trouver, lettre par lettre ; une lettre cachée pour chaque caractère non trouvé"));
    decrire(m_ui.BConf, QStringLiteral("Confirmer"), QStringLiteral("Confirmer la lettre proposée"));
    decrire(m_ui.btnNouveauMot, QStringLiteral("Nouveau mot"), QStringLiteral("Tirer un nouveau mot dans cette série"));
    decrire(m_ui.btnNouvelleSerie, QStringLiteral("Nouvelle série"), QStringLiteral("Choisir une autre série de mots"));
    decrire(m_ui.Button1, QStringLiteral("Aide"), m_ui.Button1->toolTip());
    decrire(m_ui.BitBtn1, QStringLiteral("Fermer"), m_ui.BitBtn1->toolTip());
    decrire(m_ui.Panel2, m_ui.Panel2->text().trimmed(), QStringLiteral("Mots trouvés sur mots joués"));
    decrire(m_ui.Panel3, m_ui.Panel3->text().trimmed(), QStringLiteral("Score de la partie"));
    decrire(m_ui.Panel4, m_ui.Panel4->text().trimmed(), QStringLiteral("Niveau de jeu"));
    decrire(m_ui.SlideBar1, QStringLiteral("Niveau"), m_ui.SlideBar1->toolTip());
    decrire(m_ui.MovPanel1, QStringLiteral("Choix de la série"),
            QStringLiteral("Panneau déplaçable qui liste les séries de mots"));
    decrire(m_ui.Label1, m_ui.Label1->text(), QStringLiteral("Consigne du choix de la série"));
    decrire(m_ui.FileListBox1, QStringLiteral("Séries de mots"), QStringLiteral("Les fichiers de mots du dossier du jeu"));

    // The drawing keeps the last game's misses until the next draw hides it.
    const int niveau = m_commune.Niveau;
    const int erreurs = m_partie.NbErreurs;
    decrire(m_potence.Bevel1(), QStringLiteral("Cadre du dessin"),
            QStringLiteral("Cadre enfoncé autour du dessin du pendu"));
    for (int numero = 1; numero <= pendu::kNombreFormes; ++numero) {
        QWidget* forme = m_potence.Shape(numero);
        if (numero == 1)
            decrire(forme, QStringLiteral("Potence : %1 sur %2").arg(Erreurs(erreurs)).arg(pendu::ErreursMax(niveau)),
                    QStringLiteral("Dessin du pendu, complété à chaque erreur"));
        else
            decrire(forme, Potence::Nom(numero), QStringLiteral("Partie du dessin du pendu"));
    }
}

const QString& DescriptionsLecteurs::LectureMotEnJeu()
{
    // Spelled out again only when the word shown changes, not at every description of the dialog.
    const bool enCours = m_partie.EnCours();
    if (!m_lectureMot || enCours != m_lectureMot->enCours || (enCours && m_partie.MotAffiche != m_lectureMot->mot)) {
        m_lectureMot = LectureEnCache{enCours, enCours ? m_partie.MotAffiche : pendu::Texte(),
                                     enCours ? LectureMot(m_partie.MotAffiche) : QStringLiteral("aucun mot en jeu")};
    }
    return m_lectureMot->texte;
}
