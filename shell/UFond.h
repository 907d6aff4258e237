#pragma once
// The background window: borderless, maximised over the work area, tiled with a pale picture,
// and the host of the game dialog, which it shows modally once per run.

#include <QPoint>
#include <QSize>
#include <QVector>
#include <QWidget>

class QDialog;
class QLabel;
class QPixmap;
class TOnlyOne;

// The tile the window paints with; created by FormCreate, freed by FormDestroy.
extern QPixmap* FondBitmap;

// Top-left corners of the tiles covering a window, rows top to bottom, each left to right.
// Tiles start at multiples of the tile's size and never at the window's right or bottom edge.
QVector<QPoint> OriginesDesTuiles(QSize fenetre, QSize tuile);

class TFondForm : public QWidget {
    Q_OBJECT
public:
    explicit TFondForm(QWidget* parent = nullptr);
    ~TFondForm() override;

    // The game dialog to show on the first activation or show; not owned.
    void setPendForm(QDialog* dialogue);
    // Maximised over the primary screen's work area, also without a window manager.
    void MontrerAgrandie();

    QLabel* Image1 = nullptr;  // hidden, holds the tile picture
    TOnlyOne* OnlyOne1 = nullptr;

public slots:
    void FormCreate();
    void FormDestroy();
    void FormActivate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormPaint();
    void DemanderActivation();
    void CentrerLeDialogue();

    QDialog* m_pendForm = nullptr;
    bool m_dialogueMontre = false;
};
