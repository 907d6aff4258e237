#pragma once
// The painted title bar of a frameless dialog: a gradient while the window is active, a plain fill
// otherwise, the caption text on one line cut with "...", and a close box. Dragging it moves the window.

#include <QColor>
#include <QPoint>
#include <QWidget>

class QFontMetrics;
class QPainter;

class TGradientCaption : public QWidget {
    Q_OBJECT
public:
    explicit TGradientCaption(QWidget* parent = nullptr);  // sits at the top of its window

    void setFormCaption(const QString& texte);
    QString FormCaption() const;
    void setStartColor(const QColor& couleur);  // default RGB (255, 128, 64)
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

signals:
    void closeRequested();  // the close box was clicked

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor CouleurFin() const;
    QColor CouleurInactive() const;
    QColor CouleurTexte(bool actif) const;
    int LargeurTexte() const;

    QString m_texte = QStringLiteral("PendForm");
    QColor m_debut{255, 128, 64};
    bool m_fermeturePressee = false;  // the close box is held down
    bool m_sourisSurFermeture = false;
    bool m_deplacement = false;       // moving the window by hand
    QPoint m_pointeurDepart;
    QPoint m_fenetreDepart;
};
