#include "GradientCaption.h"

#include <QAbstractButton>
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
constexpr QColor kFace = couleurs3d::kBtnFace;
constexpr QColor kLumiere = couleurs3d::kBtnHighlight;
constexpr QColor kOmbre = couleurs3d::kBtnShadow;
constexpr QColor kOmbreSombre = couleurs3d::kDkShadow;
constexpr QColor kCroix = couleurs::kNoir;
// Desktops draw an inactive caption's text in a light grey.
constexpr QColor kTexteInactif = couleurs3d::kInactiveCaptionText;

int Melange(int de, int vers, int i, int n)
{
    return de + (vers - de) * i / n;
}

// Lies over the painted close box for screen readers only: it draws nothing and lets the mouse
// through, so the bar keeps its pixels and its own handling of the pointer.
class BoutonInvisible final : public QAbstractButton {
public:
    explicit BoutonInvisible(QWidget* parent)
        : QAbstractButton(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {}
};

}  // namespace

TGradientCaption::TGradientCaption(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(kHauteur);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_boutonFermeture = new BoutonInvisible(this);
    m_boutonFermeture->setObjectName(QStringLiteral("Fermeture"));
    m_boutonFermeture->setAccessibleName(QStringLiteral("Fermer"));
    m_boutonFermeture->setAccessibleDescription(QStringLiteral("Fermer la fenêtre"));
    m_boutonFermeture->setGeometry(RectangleFermeture());
    connect(m_boutonFermeture, &QAbstractButton::clicked, this, &TGradientCaption::closeRequested);
}

QAbstractButton* TGradientCaption::BoutonFermeture() const
{
    return m_boutonFermeture;
}

void TGradientCaption::setFormCaption(const QString& text)
{
    m_texte = text;
    m_texteLargeur = -1;
    update();
}

QString TGradientCaption::FormCaption() const
{
    return m_texte;
}

void TGradientCaption::setStartColor(const QColor& color)
{
    m_debut = color;
    m_bandesZone = -1;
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
    const int largeur = LargeurTexte();
    if (largeur != m_texteLargeur) {
        m_texteAffiche = Couper(m_texte, QFontMetrics(PoliceTitre()), largeur);
        m_texteLargeur = largeur;
    }
    return m_texteAffiche;
}

// 64 bands from the start colour to the end colour, up to the close box; the last band is the end colour.
const QList<TGradientCaption::Bande>& TGradientCaption::Bandes() const
{
    const int zone = RectangleFermeture().left();
    const QColor fin = CouleurFin();
    if (zone == m_bandesZone && fin == m_bandesFin)
        return m_bandes;
    m_bandes.clear();
    for (int i = 0; i < kEtapes; ++i) {
        const int gauche = zone * i / kEtapes;
        const int droite = zone * (i + 1) / kEtapes;
        m_bandes.append({gauche, droite - gauche,
                         QColor(Melange(m_debut.red(), fin.red(), i, kEtapes - 1),
                                Melange(m_debut.green(), fin.green(), i, kEtapes - 1),
                                Melange(m_debut.blue(), fin.blue(), i, kEtapes - 1))});
    }
    m_bandesZone = zone;
    m_bandesFin = fin;
    return m_bandes;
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
    PeindreFond(p, actif);
    p.setFont(PoliceTitre());
    p.setPen(CouleurTexte(actif));
    p.drawText(QRect(kMargeTexte, 0, LargeurTexte(), kHauteur), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               TexteAffiche());
    PeindreFermeture(p);
    p.restore();
}

void TGradientCaption::PeindreFond(QPainter& p, bool actif) const
{
    if (!actif) {
        p.fillRect(0, 0, width(), kHauteur, CouleurInactive());
        return;
    }
    for (const Bande& bande : Bandes())
        p.fillRect(bande.gauche, 0, bande.largeur, kHauteur, bande.couleur);
    const int zone = RectangleFermeture().left();  // the gradient runs up to the close box
    p.fillRect(zone, 0, width() - zone, kHauteur, CouleurFin());
}

// A raised (or, while held, sunken) square with a cross.
void TGradientCaption::PeindreFermeture(QPainter& p) const
{
    const bool enfonce = m_fermeturePressee && m_sourisSurFermeture;
    const QRect b = RectangleFermeture();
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
    if (event->type() == QEvent::ThemeChange || event->type() == QEvent::ApplicationFontChange)
        m_texteLargeur = -1;  // the title font may have changed
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

void TGradientCaption::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_boutonFermeture->setGeometry(RectangleFermeture());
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
