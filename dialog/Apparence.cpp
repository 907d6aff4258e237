/*
 * Gives the game dialog the fonts, palette colours, pictures and position offsets that the form
 * does not set. MettreEnForme first applies the kPolices table by object name under ui.Client. It
 * then sets palette roles control by control through Colorer and ColorerTexte, builds the close
 * button's icon at two scales, and shifts some children by their parent's inner offset. Those
 * moves add to the current position, so MettreEnForme must run once, after the form is built, or
 * the controls drift. EclairerLettre is called separately whenever the letter box gains or loses
 * focus.
 */
#include "Apparence.h"

#include <QIcon>
#include <QPixmap>

#include "Couleurs.h"
#include "Glyphes.h"
#include "ImageEcran.h"
#include "GradientCaption.h"
#include "StatusPanel.h"
#include "ui_PendForm.h"

namespace {

using couleurs::kFondDialogue;
const QColor kFondLien(255, 143, 32);
const QColor kTexteLien(0, 0, 128);        // clNavy
using couleurs::kRouge;
const QColor kJaune(255, 255, 0);          // clYellow
const QColor kVert(0, 128, 0);             // clGreen
using couleurs::kBlanc;
using couleurs::kNoir;    // clWindowText, where the game fixes the ground behind the text
using couleurs::kGris;    // clGrayText
const QColor kLettreActive(255, 255, 204);
using couleurs::kFondPanneaux;
const QColor kFondFichiers(242, 242, 249);
using couleurs::kDebutTitre;

// One row of the font table: the control's object name, its font family, its size in pixels, and
// whether it is bold or underlined.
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

// The size is set in pixels rather than points, so the text height does not follow the desktop's
// point-to-pixel ratio.
QFont FairePolice(const char* famille, int pixels, bool gras = false, bool souligne = false)
{
    QFont police{QString::fromLatin1(famille)};
    police.setPixelSize(pixels);
    police.setBold(gras);
    police.setUnderline(souligne);
    return police;
}

// Copies the widget's palette, sets one role for every colour group, and installs the palette
// again.
void Colorer(QWidget* controle, QPalette::ColorRole role, const QColor& couleur)
{
    QPalette palette = controle->palette();
    palette.setColor(role, couleur);
    controle->setPalette(palette);
}

// Text over a ground the game fixes: a desktop's light text (dark themes) would vanish on it.
void ColorerTexte(QWidget* controle, QPalette::ColorRole role)
{
    Colorer(controle, role, kNoir);
    // Only the Disabled group is overridden after that, so disabled text turns grey instead of
    // staying black.
    QPalette palette = controle->palette();
    palette.setColor(QPalette::Disabled, role, kGris);
    controle->setPalette(palette);
}

}  // namespace

void MettreEnForme(QWidget& dialogue, Ui::TPendForm& ui, TGradientCaption& titre)
{
    titre.setStartColor(kDebutTitre);
    dialogue.setFont(FairePolice("Arial", 13));
    QWidget* client = ui.Client;
    Colorer(client, QPalette::Window, kFondDialogue);

    for (const Police& p : kPolices) {
        // findChild searches every descendant of Client by object name, so each name in kPolices
        // must match a name in the form.
        QWidget* controle = client->findChild<QWidget*>(QString::fromLatin1(p.controle));
        controle->setFont(FairePolice(p.famille, p.pixels, p.gras, p.souligne));
    }

    ColorerTexte(ui.Label2, QPalette::WindowText);
    Colorer(ui.Label3, QPalette::WindowText, kRouge);
    Colorer(ui.Label4, QPalette::Window, kFondLien);
    Colorer(ui.Label4, QPalette::WindowText, kTexteLien);

    ui.Image1->setPixmap(ImageEcran(QStringLiteral(":/pendu/image1.bmp"), ui.Image1->devicePixelRatioF()));

    Colorer(ui.edtLettre, QPalette::Base, kBlanc);
    ColorerTexte(ui.edtLettre, QPalette::Text);
    Colorer(ui.edtMot, QPalette::Base, kVert);
    Colorer(ui.edtMot, QPalette::Text, kJaune);

    QIcon porte;
    for (const int echelle : {1, 2}) {  // the icon takes the one for the screen's scale
        porte.addPixmap(GlypheFermer(true, echelle), QIcon::Normal);
        // A Disabled pixmap is supplied for each scale, so QIcon uses it instead of deriving a
        // greyed image itself.
        porte.addPixmap(GlypheFermer(false, echelle), QIcon::Disabled);
    }
    ui.BitBtn1->setIcon(porte);

    for (TStatusPanel* panneau : {ui.Panel2, ui.Panel3, ui.Panel4}) {
        // setColor also fills the Window role and repaints the panel, so the sunken border's inner
        // frame takes the same ground.
        panneau->setColor(kFondPanneaux);
        Colorer(panneau, QPalette::WindowText, kJaune);
    }

    TSlideBar* barre = ui.SlideBar1;
    barre->setThumbStyle(TSlideBar::tsSquare1);
    barre->setFocusColor(kRouge);
    // The form gives the children of the panels from inside their sunken edge.
    barre->move(barre->pos() + QPoint(TStatusPanel::kLargeurBord, TStatusPanel::kLargeurBord));

    TMovPanel* choix = ui.MovPanel1;
    // The casts give the initializer list a single element type. Both children move by the
    // top-left of MovPanel1's client area.
    for (QWidget* enfant : {static_cast<QWidget*>(ui.Label1), static_cast<QWidget*>(ui.FileListBox1)})
        enfant->move(enfant->pos() + choix->ClientRect().topLeft());

    ColorerTexte(ui.Label1, QPalette::WindowText);
    Colorer(ui.FileListBox1, QPalette::Base, kFondFichiers);
    ColorerTexte(ui.FileListBox1, QPalette::Text);
    ui.FileListBox1->setShowGlyphs(true);
}

void EclairerLettre(QLineEdit& lettre, bool active)
{
    // Only Base changes, so the black and grey text colours set by ColorerTexte stay in place.
    Colorer(&lettre, QPalette::Base, active ? kLettreActive : kBlanc);
}
