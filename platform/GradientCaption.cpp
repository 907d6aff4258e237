#include "GradientCaption.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QWindow>

namespace {

constexpr int kHauteur = 22;
constexpr int kEtapes = 64;
constexpr int kMargeTexte = 2;         // the text starts this far from the left end
constexpr int kCoteFermeture = 16;     // the close box, square
constexpr int kMargeFermeture = 3;     // around the close box
const QString kPoints = QStringLiteral("...");

// The classic raised button edge and face of the close box.
const QColor kFace(212, 208, 200);
const QColor kLumiere(255, 255, 255);
const QColor kOmbre(128, 128, 128);
const QColor kOmbreSombre(64, 64, 64);
const QColor kCroix(0, 0, 0);
// Desktops draw an inactive caption's text in a light grey.
const QColor kTexteInactif(212, 208, 200);

int Melange(int de, int vers, int i, int n)
{
    return de + (vers - de) * i / n;
}

}  // namespace

TGradientCaption::TGradientCaption(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(kHauteur);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGradientCaption::setFormCaption(const QString& texte)
{
    m_texte = texte;
    update();
}

QString TGradientCaption::FormCaption() const
{
    return m_texte;
}

void TGradientCaption::setStartColor(const QColor& couleur)
{
    m_debut = couleur;
    update();
}

QColor TGradientCaption::StartColor() const
{
    return m_debut;
}

int TGradientCaption::GradientSteps() const
{
    return kEtapes;
}

int TGradientCaption::HauteurBarre()
{
    return kHauteur;
}

QFont TGradientCaption::PoliceTitre() const
{
    QFont police = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    police.setBold(true);
    return police;
}

QRect TGradientCaption::RectangleFermeture() const
{
    return {width() - kMargeFermeture - kCoteFermeture, (kHauteur - kCoteFermeture) / 2, kCoteFermeture,
            kCoteFermeture};
}

int TGradientCaption::LargeurTexte() const
{
    return RectangleFermeture().left() - kMargeFermeture - kMargeTexte;
}

QString TGradientCaption::Couper(const QString& texte, const QFontMetrics& metriques, int largeur)
{
    if (metriques.horizontalAdvance(texte) <= largeur)
        return texte;
    // Cut between whole characters (grapheme clusters), never inside one.
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, texte);
    limites.toEnd();
    for (qsizetype fin = limites.toPreviousBoundary(); fin > 0; fin = limites.toPreviousBoundary()) {
        const QString essai = texte.left(fin) + kPoints;
        if (metriques.horizontalAdvance(essai) <= largeur)
            return essai;
    }
    return kPoints;
}

QString TGradientCaption::TexteAffiche() const
{
    return Couper(m_texte, QFontMetrics(PoliceTitre()), LargeurTexte());
}

// Qt's palette has no caption roles: the selection colour (Highlight) is the desktop's accent colour
// and the closest match to an active caption.
QColor TGradientCaption::CouleurFin() const
{
    return palette().color(QPalette::Active, QPalette::Highlight);
}

// An inactive caption is a neutral grey; Highlight often keeps its accent colour when inactive.
QColor TGradientCaption::CouleurInactive() const
{
    return palette().color(QPalette::Inactive, QPalette::Dark);
}

QColor TGradientCaption::CouleurTexte(bool actif) const
{
    return actif ? palette().color(QPalette::Active, QPalette::HighlightedText) : kTexteInactif;
}

void TGradientCaption::PaintOn(QPainter& p, bool actif) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect fermeture = RectangleFermeture();
    const int largeurFond = width();
    if (actif) {
        // 64 bands from the start colour to the end colour; the last band is the end colour.
        const QColor fin = CouleurFin();
        const int zone = fermeture.left();  // the gradient runs up to the close box
        for (int i = 0; i < kEtapes; ++i) {
            const int gauche = zone * i / kEtapes;
            const int droite = zone * (i + 1) / kEtapes;
            const QColor bande(Melange(m_debut.red(), fin.red(), i, kEtapes - 1),
                               Melange(m_debut.green(), fin.green(), i, kEtapes - 1),
                               Melange(m_debut.blue(), fin.blue(), i, kEtapes - 1));
            p.fillRect(gauche, 0, droite - gauche, kHauteur, bande);
        }
        p.fillRect(zone, 0, largeurFond - zone, kHauteur, fin);
    } else {
        p.fillRect(0, 0, largeurFond, kHauteur, CouleurInactive());
    }

    const QString texte = TexteAffiche();
    p.setFont(PoliceTitre());
    p.setPen(CouleurTexte(actif));
    p.drawText(QRect(kMargeTexte, 0, LargeurTexte(), kHauteur), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               texte);

    // The close box: a raised (or, while held, sunken) square with a cross.
    const bool enfonce = m_fermeturePressee && m_sourisSurFermeture;
    const QRect& b = fermeture;
    p.fillRect(b, kFace);
    const QColor hautExt = enfonce ? kOmbreSombre : kLumiere;
    const QColor basExt = enfonce ? kLumiere : kOmbreSombre;
    const QColor basInt = enfonce ? kFace : kOmbre;
    p.fillRect(b.left(), b.top(), b.width() - 1, 1, hautExt);
    p.fillRect(b.left(), b.top(), 1, b.height() - 1, hautExt);
    p.fillRect(b.left(), b.bottom(), b.width(), 1, basExt);
    p.fillRect(b.right(), b.top(), 1, b.height(), basExt);
    if (enfonce) {
        p.fillRect(b.left() + 1, b.top() + 1, b.width() - 3, 1, kOmbre);
        p.fillRect(b.left() + 1, b.top() + 1, 1, b.height() - 3, kOmbre);
    } else {
        p.fillRect(b.left() + 1, b.bottom() - 1, b.width() - 2, 1, basInt);
        p.fillRect(b.right() - 1, b.top() + 1, 1, b.height() - 2, basInt);
    }
    // The cross: two 2-px-wide diagonals, 8 x 7 like a classic close box.
    const int decal = enfonce ? 1 : 0;
    const int x0 = b.left() + 4 + decal, y0 = b.top() + 4 + decal;
    for (int k = 0; k < 7; ++k) {
        p.fillRect(x0 + k, y0 + k, 2, 1, kCroix);
        p.fillRect(x0 + 6 - k, y0 + k, 2, 1, kCroix);
    }
    p.restore();
}

void TGradientCaption::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintOn(p, isActiveWindow());
}

bool TGradientCaption::event(QEvent* event)
{
    // A child hears its window's activation through these two only, and Qt repaints it on them
    // only when the palette's active and inactive groups differ.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        update();
    return QWidget::event(event);
}

void TGradientCaption::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

void TGradientCaption::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (RectangleFermeture().contains(event->position().toPoint())) {
        m_fermeturePressee = true;
        m_sourisSurFermeture = true;
        update(RectangleFermeture());
        return;
    }
    QWindow* fenetre = window()->windowHandle();
    if (fenetre != nullptr && fenetre->startSystemMove())
        return;
    // No window manager to move it: follow the pointer ourselves.
    m_deplacement = true;
    m_pointeurDepart = event->globalPosition().toPoint();
    m_fenetreDepart = window()->pos();
}

void TGradientCaption::mouseMoveEvent(QMouseEvent* event)
{
    if (m_fermeturePressee) {
        const bool dessus = RectangleFermeture().contains(event->position().toPoint());
        if (dessus != m_sourisSurFermeture) {
            m_sourisSurFermeture = dessus;
            update(RectangleFermeture());
        }
        return;
    }
    if (m_deplacement && (event->buttons() & Qt::LeftButton))
        window()->move(m_fenetreDepart + event->globalPosition().toPoint() - m_pointeurDepart);
}

void TGradientCaption::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_deplacement = false;
    if (m_fermeturePressee) {
        const bool dessus = RectangleFermeture().contains(event->position().toPoint());
        m_fermeturePressee = false;
        m_sourisSurFermeture = false;
        update(RectangleFermeture());
        if (dessus)
            emit closeRequested();
    }
}
