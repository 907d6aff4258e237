#include "UFond.h"

#include "ImageEcran.h"
#include "OnlyOne.h"
#include "PasseFocus.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>

QPixmap* FondBitmap = nullptr;

namespace {
const QString kCheminTuile = QStringLiteral(":/shell/fond.bmp");
// Long enough for Qt's own activation to reach the compositor and come back.
constexpr int kRelaisFocus = 250;
}  // namespace

// Q_INIT_RESOURCE declares its function where it stands: keep it out of the anonymous namespace.
static void ChargerRessources()
{
    // The pictures live in this static library: nothing else would pull their registration in.
    static const bool chargees = [] {
        Q_INIT_RESOURCE(Shell);
        return true;
    }();
    Q_UNUSED(chargees);
}

QVector<QPoint> OriginesDesTuiles(QSize fenetre, QSize tuile)
{
    QVector<QPoint> origines;
    if (tuile.width() < 1 || tuile.height() < 1)
        return origines;
    for (int y = 0; y < fenetre.height(); y += tuile.height())
        for (int x = 0; x < fenetre.width(); x += tuile.width())
            origines.append(QPoint(x, y));
    return origines;
}

TFondForm::TFondForm(QWidget* parent) : QWidget(parent)
{
    ChargerRessources();
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowTitle(QGuiApplication::applicationDisplayName());
    // Every pixel is painted by FormPaint; white shows only where there is no picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->hide();
    Image1->setPixmap(ImageEcran(kCheminTuile, devicePixelRatioF()));
    OnlyOne1 = new TOnlyOne(this);
    OnlyOne1->setObjectName(QStringLiteral("OnlyOne1"));
    FormCreate();
}

TFondForm::~TFondForm()
{
    // The tile goes first; OnlyOne1, a child, releases the marker after this body has run.
    FormDestroy();
}

void TFondForm::setPendForm(QDialog* dialogue)
{
    m_pendForm = dialogue;
}

void TFondForm::MontrerAgrandie()
{
    // Without a window manager nothing honours the maximised state: the geometry does it.
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        setGeometry(ecran->availableGeometry());
    showMaximized();
}

void TFondForm::FormCreate()
{
    delete FondBitmap;
    FondBitmap = new QPixmap(Image1->pixmap());
}

void TFondForm::FormDestroy()
{
    delete FondBitmap;
    FondBitmap = nullptr;
}

void TFondForm::FormActivate()
{
    if (m_dialogueMontre || !m_pendForm)
        return;
    m_dialogueMontre = true;
    CentrerLeDialogue();
    m_pendForm->exec();
    // The background alone can be neither used nor closed: once the dialog is gone, so is the game.
    QCoreApplication::exit(0);
}

void TFondForm::CentrerLeDialogue()
{
    // Qt would place it allowing for a window frame it guesses; the dialog draws its own.
    if (m_pendForm->testAttribute(Qt::WA_Moved))
        return;
    const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!ecran)
        return;
    QRect cadre = m_pendForm->frameGeometry();
    cadre.moveCenter(ecran->geometry().center());
    m_pendForm->move(cadre.topLeft());
}

void TFondForm::paintEvent(QPaintEvent*)
{
    FormPaint();
}

void TFondForm::FormPaint()
{
    QPainter peintre(this);
    if (!FondBitmap || FondBitmap->isNull()) {
        peintre.fillRect(rect(), Qt::white);
        return;
    }
    peintre.setCompositionMode(QPainter::CompositionMode_Source);
    // The whole grid on every paint: the clip keeps it to the exposed part, and tiles never shift.
    for (const QPoint& origine : OriginesDesTuiles(size(), FondBitmap->deviceIndependentSize().toSize()))
        peintre.drawPixmap(origine, *FondBitmap);
}

void TFondForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Without a window manager the window may never be activated: the first show is enough.
    DemanderActivation();
}

void TFondForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        DemanderActivation();
}

void TFondForm::DemanderActivation()
{
    if (!m_pendForm)
        return;
    // Out of the event handler: the modal loop must not run inside a show or activation event.
    if (!m_dialogueMontre) {
        QTimer::singleShot(0, this, &TFondForm::FormActivate);
        return;
    }
    // The background took the focus (a click on it, a task bar, a second start): blocked behind the
    // dialog it would swallow every key, and a Wayland compositor does not know that the dialog is
    // modal. The window the player can use gets the focus back.
    QTimer::singleShot(0, this, [this] {
        if (!isActiveWindow())
            return;
        QWidget* modale = QApplication::activeModalWidget();
        if (modale == nullptr)
            return;
        modale->activateWindow();
        // Qt may have had nothing to ask a Wayland compositor with (no input yet since the start): still
        // in front after a moment, the background asks in its own name.
        QTimer::singleShot(kRelaisFocus, this, [this, modale = QPointer<QWidget>(modale)] {
            if (modale && isActiveWindow() && QApplication::activeModalWidget() == modale
                && modale->windowHandle() != nullptr && windowHandle() != nullptr)
                PasseFocus::Passer(*windowHandle(), *modale->windowHandle());
        });
    });
}
