#pragma once
// The painted title bar of a frameless dialog: a gradient while the window is active, a plain fill
// otherwise, the caption text on one line cut with "...", and a close box. Dragging it moves the window.

#include <QList>
#include <QPoint>
#include <QWidget>

class QAbstractButton;
#include "Couleurs.h"

class QFontMetrics;
class QPainter;

class TGradientCaption : public QWidget {
    Q_OBJECT
public:
    explicit TGradientCaption(QWidget* parent = nullptr);  // sits at the top of its window

    void setFormCaption(const QString& text);
    QString FormCaption() const;
    void setStartColor(const QColor& color);  // default couleurs::kDebutTitre
    QColor StartColor() const;
    int GradientSteps() const;  // 64

    static int HauteurBarre();  // the bar's height in pixels

    // The caption text as the bar shows it at its present width: whole, or cut and ended by "...".
    QString TexteAffiche() const;
    // The longest start of `texte` that, followed by "...", fits in `largeur`; `texte` itself if it fits.
    static QString Couper(const QString& texte, const QFontMetrics& metriques, int largeur);
    // The bar's pictures, for either state, at (0, 0) and the widget's present size.
    void PaintOn(QPainter& painter, bool actif) const;
    QRect RectangleFermeture() const;  // the close box
    QFont PoliceTitre() const;         // the desktop's title font, bold
    // What screen readers meet over the close box: a "Fermer" button whose press is a click on the box.
    QAbstractButton* BoutonFermeture() const;

signals:
    void closeRequested();  // the close box was clicked

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Bande {
        int gauche;
        int largeur;
        QColor couleur;
    };
    // The gradient's bands and the cut text are kept while the width, the colours and the text stay.
    const QList<Bande>& Bandes() const;
    void PeindreFond(QPainter& p, bool actif) const;
    void PeindreFermeture(QPainter& p) const;
    QColor CouleurFin() const;
    QColor CouleurInactive() const;
    QColor CouleurTexte(bool actif) const;
    int LargeurTexte() const;

    QString m_texte = QStringLiteral("PendForm");
    QColor m_debut = couleurs::kDebutTitre;
    bool m_fermeturePressee = false;  // the close box is held down
    bool m_sourisSurFermeture = false;
    bool m_deplacement = false;       // moving the window by hand
    QPoint m_pointeurDepart;
    QPoint m_fenetreDepart;
    QAbstractButton* m_boutonFermeture = nullptr;

    mutable QList<Bande> m_bandes;
    mutable int m_bandesZone = -1;  // the width the bands were made for; -1 when they must be made again
    mutable QColor m_bandesFin;
    mutable QString m_texteAffiche;
    mutable int m_texteLargeur = -1;  // the width the cut text was made for; -1 when it must be made again
};
