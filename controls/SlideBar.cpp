#include "SlideBar.h"

#include "SlideBarAccessible.h"

#include <QAccessible>
#include "Couleurs.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <iterator>

// The thumb pictures live in this static library: register them by hand.
static void initSlideBarResources()
{
    Q_INIT_RESOURCE(SlideBar);
}

// Screen readers get the bar as a slider rather than as a plain widget.
static void installSlideBarAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(&TSlideBarAccessible::Fabrique);
        return true;
    }();
    Q_UNUSED(installed);
}

namespace {

constexpr int kInitialWidth = 100;
constexpr int kInitialHeight = 15;
constexpr int kMinThickness = 1;
constexpr int kMaxThickness = 5;
constexpr int kTickLength = 2;
constexpr int kPageDivisor = 10;
constexpr QPoint kHandHotSpot(6, 16);

// Resource names of the pictures, in TThumbStyle order; each mask is the name followed by "MASK".
constexpr const char* kThumbNames[] = {"BAR1",    "BAR2",    "BAR3",     "BAR4",     "CIRCLE1",
                                       "SQUARE1", "DIAMOND1", "DIAMOND2", "DIAMOND3", "DIAMOND4"};

// The picture for a device `scale` times finer than the bar's logical pixels: the fine version at 2.
QImage loadThumb(const QString& name, int scale)
{
    const QString fine = scale == 2 ? QStringLiteral("@2x") : QString();
    QImage image(QStringLiteral(":/thumbs/%1%2.png").arg(name, fine));
    image.setDevicePixelRatio(1);  // composed pixel for pixel on the surface
    return image.convertToFormat(QImage::Format_RGB32);
}

// The surface's pixels per logical pixel on a device of that ratio: the pictures exist at 1 and 2; at
// other ratios Qt enlarges the surface drawn at 1.
int SurfaceScale(qreal devicePixelRatio)
{
    return qFuzzyCompare(devicePixelRatio, 2.0) ? 2 : 1;
}

// Integer nearest to x, ties to even, in the default rounding mode.
long double nearest(long double x)
{
    return std::nearbyint(x);
}

// Pen that draws from a current point and, like the desktop's line drawing, never paints the
// end point. The bar only needs straight horizontal and vertical strokes.
class Pen {
public:
    explicit Pen(QPainter& painter) : m_painter(painter) {}
    void setColor(const QColor& colour) { m_colour = colour; }
    void moveTo(int x, int y) { m_current = QPoint(x, y); }
    void lineTo(int x, int y)
    {
        const QPoint from = m_current;
        const QPoint to(x, y);
        m_current = to;
        if (from == to)
            return;
        Q_ASSERT(from.x() == to.x() || from.y() == to.y());
        const QPoint step((to.x() > from.x()) - (to.x() < from.x()), (to.y() > from.y()) - (to.y() < from.y()));
        const QPoint last = to - step;
        m_painter.fillRect(QRect(QPoint(std::min(from.x(), last.x()), std::min(from.y(), last.y())),
                                 QPoint(std::max(from.x(), last.x()), std::max(from.y(), last.y()))),
                           m_colour);
    }

private:
    QPainter& m_painter;
    QColor m_colour;
    QPoint m_current;
};

}  // namespace

TSlideBar::TSlideBar(QWidget* parent) : QWidget(parent)
{
    initSlideBarResources();
    installSlideBarAccessible();
    resize(kInitialWidth, kInitialHeight);
    m_handPointer = QCursor(QPixmap(QStringLiteral(":/thumbs/HANDPOINTER.png")), kHandHotSpot.x(), kHandHotSpot.y());
    m_focusColor = QColor(Qt::black);
    setMouseTracking(true);  // the pointer shape is chosen on every move, button or not
    setAttribute(Qt::WA_OpaquePaintEvent);  // the surface already holds the parent's colour
    setThumbStyle(tsCircle1);
    setFocusPolicy(Qt::StrongFocus);
}

TSlideBar::~TSlideBar() = default;

QColor TSlideBar::FocusColor() const { return m_focusColor; }
void TSlideBar::setFocusColor(const QColor& color) { m_focusColor = color; }
bool TSlideBar::HandCursor() const { return m_handCursor; }
void TSlideBar::setHandCursor(bool main) { m_handCursor = main; }
QStringList TSlideBar::Labels() const { return m_labels; }
void TSlideBar::setLabels(const QStringList& labels) { m_labels = labels; }
int TSlideBar::Max() const { return m_max; }
int TSlideBar::Min() const { return m_min; }
TSlideBar::TOrientation TSlideBar::Orientation() const { return m_orientation; }
int TSlideBar::Position() const { return m_position; }
TSlideBar::TBarStyle TSlideBar::Style() const { return m_style; }
int TSlideBar::Thickness() const { return m_thickness; }
TSlideBar::TThumbStyle TSlideBar::ThumbStyle() const { return m_thumbStyle; }
bool TSlideBar::Ticks() const { return m_ticks; }

void TSlideBar::setMax(int max)
{
    m_max = max;
    FullRepaint();
}

void TSlideBar::setMin(int min)
{
    m_min = min;
    FullRepaint();
}

void TSlideBar::setOrientation(TOrientation orientation)
{
    m_orientation = orientation;
    FullRepaint();
}

void TSlideBar::setStyle(TBarStyle style)
{
    m_style = style;
    FullRepaint();
}

void TSlideBar::setThickness(int thickness)
{
    if (thickness < kMinThickness || thickness > kMaxThickness)
        return;
    m_thickness = thickness;
    FullRepaint();
}

void TSlideBar::setTicks(bool ticks)
{
    m_ticks = ticks;
    FullRepaint();
}

void TSlideBar::setThumbStyle(TThumbStyle style)
{
    if (style < 0 || style >= std::ssize(kThumbNames))
        return;  // no such picture
    if (style == m_thumbStyle && !m_thumbImage.isNull())
        return;
    m_thumbStyle = style;
    LoadThumb();
    FullRepaint();
}

void TSlideBar::LoadThumb()
{
    const QString name = QString::fromLatin1(kThumbNames[m_thumbStyle]);
    m_thumbImage = loadThumb(name, m_scale);
    m_thumbMask = loadThumb(name + QStringLiteral("MASK"), m_scale);
    Q_ASSERT(!m_thumbImage.isNull() && m_thumbImage.size() == m_thumbMask.size());
    m_thumbSize = m_thumbImage.size() / m_scale;
    m_halfThumbHeight = m_thumbSize.height() / 2;
    m_halfThumbWidth = m_thumbSize.width() / 2;
}

QRect TSlideBar::OnSurface(const QRect& rect) const
{
    return QRect(rect.topLeft() * m_scale, rect.size() * m_scale);
}

void TSlideBar::setPosition(int position)
{
    EnsureSurface();
    RestoreThumbBack();
    const int before = m_position;
    if (m_min <= position && position <= m_max)
        m_position = position;
    CalcThumbRect();
    SaveThumbBack();
    DrawThumb();
    if (m_position != before && QAccessible::isActive()) {
        QAccessibleValueChangeEvent changed(this, m_position);
        QAccessible::updateAccessibility(&changed);
    }
    emit changed();
}

bool TSlideBar::IsVertical() const { return m_orientation == orVertical; }

long long TSlideBar::Span() const { return static_cast<long long>(m_max) - m_min; }

QRect TSlideBar::ThumbRect() const { return m_thumbRect; }

QRect TSlideBar::TrackRect() const
{
    const int tw = m_thumbSize.width();
    const int th = m_thumbSize.height();
    if (IsVertical()) {
        const int x0 = width() / 2 - m_thickness / 2 - 1;
        return QRect(QPoint(x0, m_halfThumbHeight), QPoint(x0 + m_thickness + 1, height() - th + m_halfThumbHeight));
    }
    const int y0 = height() / 2 - m_thickness / 2 - 1;
    return QRect(QPoint(m_halfThumbWidth, y0), QPoint(width() - tw + m_halfThumbWidth, y0 + m_thickness + 1));
}

int TSlideBar::PositionFromPoint(QPoint point) const
{
    // An axis no longer than half a thumb has no places to tell apart: the value stays at Min.
    long double v = m_min;
    if (IsVertical()) {
        const int length = height() - m_halfThumbHeight;
        if (length > 0)
            v = nearest(static_cast<long double>(length - point.y()) / length * Span() + m_min);
    } else {
        const int length = width() - m_halfThumbWidth;
        if (length > 0)
            v = nearest(static_cast<long double>(point.x()) / length * Span() + m_min);
    }
    if (v < m_min)
        v = m_min;
    if (v > m_max)
        v = m_max;
    return static_cast<int>(v);
}

QColor TSlideBar::DarkPen() const { return m_style == bsLowered ? couleurs::kGris : couleurs::kBlanc; }

QColor TSlideBar::LightPen() const { return m_style == bsLowered ? couleurs::kBlanc : couleurs::kGris; }

QColor TSlideBar::ParentColor() const
{
    const QWidget* owner = parentWidget() ? parentWidget() : this;
    return owner->palette().color(owner->backgroundRole());
}

void TSlideBar::EnsureSurface()
{
    if (m_surface.size() != size().expandedTo(QSize(1, 1)) * m_scale)
        FullRepaint();
}

void TSlideBar::FullRepaint()
{
    RebuildSurface();
    update();
}

void TSlideBar::RebuildSurface()
{
    m_surface = QImage(size().expandedTo(QSize(1, 1)) * m_scale, QImage::Format_RGB32);
    m_surface.fill(ParentColor());
    DrawTrack();
    CalcThumbRect();
    SaveThumbBack();
    DrawThumb();
}

void TSlideBar::DrawTrack()
{
    QPainter painter(&m_surface);
    if (m_scale != 1)
        painter.scale(m_scale, m_scale);
    const QRect box = TrackRect();
    DrawGroove(painter, box);
    if (m_ticks && m_max >= m_min)
        DrawTicks(painter, box);
}

// The groove: dark top and left edges, light bottom and right ones, the inside in the focus colour.
void TSlideBar::DrawGroove(QPainter& painter, const QRect& box) const
{
    const int x0 = box.left();
    const int y0 = box.top();
    const int x1 = box.right();
    const int y1 = box.bottom();
    Pen pen(painter);
    pen.setColor(DarkPen());
    pen.moveTo(x1, y0);
    pen.lineTo(x0, y0);
    pen.lineTo(x0, y1);
    pen.setColor(LightPen());
    pen.lineTo(x1, y1);
    pen.lineTo(x1, y0 - 1);

    const QRect inside(QPoint(x0 + 1, y0 + 1), QPoint(x1 - 1, y1 - 1));
    if (inside.isValid())
        painter.fillRect(inside, m_focus ? m_focusColor : couleurs::kArgent);
}

// One mark per value below Max, then Max's own mark, above a horizontal groove or left of a vertical one.
void TSlideBar::DrawTicks(QPainter& painter, const QRect& box) const
{
    const long long span = Span();
    const bool vertical = IsVertical();
    const int room = vertical ? height() - m_thumbSize.height() : width() - m_thumbSize.width();
    const double ratio = span > 0 ? static_cast<double>(room) / static_cast<double>(span) : 0.0;
    // The product is taken in extended precision, as for the thumb's place: rounding it to a double
    // first can lift a value just under a whole number onto it.
    auto place = [ratio](long long i) { return static_cast<int>(std::trunc(static_cast<long double>(i) * ratio)); };
    // A mark at a place along the axis: a dark stroke and a light one beside it, away from the groove.
    Pen pen(painter);
    const int edge = vertical ? box.left() : box.top();
    auto stroke = [&](const QColor& colour, int at) {
        pen.setColor(colour);
        if (vertical) {
            pen.moveTo(edge, at);
            pen.lineTo(edge - kTickLength, at);
        } else {
            pen.moveTo(at, edge);
            pen.lineTo(at, edge - kTickLength);
        }
    };
    auto mark = [&](int at) {
        stroke(DarkPen(), at);
        stroke(LightPen(), at + 1);
    };
    auto tick = [&](int offset) { mark(vertical ? box.bottom() - offset - 1 : box.left() + offset); };
    // When the values outnumber the pixels, consecutive marks are at most one pixel apart, so every
    // offset between the first and the last is hit, in the same order: drawing each pixel once gives
    // the same picture without a loop over a huge range. A bar shorter than its thumb has a negative
    // ratio and its offsets run backwards.
    if (span > 0 && std::abs(ratio) <= 1.0) {
        const int last = place(span - 1);
        const int step = last < 0 ? -1 : 1;
        for (int offset = 0; offset != last + step; offset += step)
            tick(offset);
    } else {
        for (long long i = 0; i < span; ++i)
            tick(place(i));
    }
    mark(vertical ? box.top() : box.right() - 1);
}

void TSlideBar::CalcThumbRect()
{
    const int tw = m_thumbSize.width();
    const int th = m_thumbSize.height();
    const long long span = Span();
    // Offset of the value along the axis from the Min end; Max <= Min puts the thumb at Min.
    auto offset = [&](int room) -> long double {
        if (span <= 0)
            return 0;
        const double ratio = static_cast<double>(room) / static_cast<double>(span);
        return nearest(static_cast<long double>(static_cast<long long>(m_position) - m_min) * ratio);
    };
    auto keepInside = [](long double place, int room) {
        if (place > room)
            place = room;
        if (place < 0)
            place = 0;
        return static_cast<int>(place);
    };
    int left = 0;
    int top = 0;
    if (IsVertical()) {
        const int room = height() - th;
        const long double place = m_drag ? static_cast<long double>(m_dragCoord) - m_halfThumbHeight
                                         : static_cast<long double>(height()) - offset(room) - th;
        top = keepInside(place, room);
        left = (width() - tw) / 2;
    } else {
        const int room = width() - tw;
        const long double place =
            m_drag ? static_cast<long double>(m_dragCoord) - m_halfThumbWidth : offset(room);
        left = keepInside(place, room);
        top = (height() - th) / 2;
    }
    m_thumbRect = QRect(left, top, tw, th);
}

void TSlideBar::SaveThumbBack()
{
    m_savedBack = m_surface.copy(OnSurface(m_thumbRect));
}

void TSlideBar::RestoreThumbBack()
{
    if (m_savedBack.isNull())
        return;
    QPainter painter(&m_surface);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(OnSurface(m_thumbRect).topLeft(), m_savedBack);
    update(m_thumbRect);
}

void TSlideBar::DrawThumb()
{
    QImage thumb = m_savedBack.copy();
    {
        QPainter painter(&thumb);
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter.drawImage(0, 0, m_thumbMask);
        painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        painter.drawImage(0, 0, m_thumbImage);
    }
    QPainter painter(&m_surface);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(OnSurface(m_thumbRect).topLeft(), thumb);
    update(m_thumbRect);
}

void TSlideBar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The surface follows the device it is shown on: a window moved to a screen at another scale,
    // or a picture taken at another scale, gets pixels drawn for it.
    const QPaintEngine* engine = painter.paintEngine();
    const int scale = SurfaceScale(engine && engine->paintDevice() ? engine->paintDevice()->devicePixelRatioF() : 1.0);
    if (scale != m_scale) {
        m_scale = scale;
        LoadThumb();
        RebuildSurface();
    }
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : event->region())
        painter.drawImage(QRectF(rect), m_surface, QRectF(OnSurface(rect)));
}

void TSlideBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setOrientation(height() <= width() ? orHorizontal : orVertical);
}

bool TSlideBar::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        FullRepaint();  // the background follows the new parent's colour
    // The bar's own keys stay with it: no shortcut of the window may take them first.
    if (event->type() == QEvent::ShortcutOverride) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            event->accept();
            return true;
        default:
            break;
        }
    }
    return QWidget::event(event);
}

void TSlideBar::keyPressEvent(QKeyEvent* event)
{
    const long long page = std::max(1LL, Span() / kPageDivisor);
    const long long position = m_position;
    switch (event->key()) {
    case Qt::Key_PageUp:
        setPosition(static_cast<int>(std::max<long long>(position - page, m_min)));
        break;
    case Qt::Key_PageDown:
        setPosition(static_cast<int>(std::min<long long>(position + page, m_max)));
        break;
    case Qt::Key_End:
        setPosition(IsVertical() ? m_min : m_max);
        break;
    case Qt::Key_Home:
        setPosition(IsVertical() ? m_max : m_min);
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        if (m_position > m_min)
            setPosition(m_position - 1);
        break;
    case Qt::Key_Up:
    case Qt::Key_Right:
        if (m_position < m_max)
            setPosition(m_position + 1);
        break;
    default:
        QWidget::keyPressEvent(event);  // Enter, Escape and the rest go on to the window
        return;
    }
    event->accept();
}

void TSlideBar::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    m_drag = m_thumbRect.contains(point);
    m_dragCoord = IsVertical() ? point.y() : point.x();
}

void TSlideBar::mouseMoveEvent(QMouseEvent* event)
{
    // With the hand off the bar shows the plain arrow.
    if (m_handCursor && cursor().shape() != Qt::BitmapCursor)
        setCursor(m_handPointer);
    else if (!m_handCursor && cursor().shape() != Qt::ArrowCursor)
        setCursor(Qt::ArrowCursor);

    if (!(event->buttons() & Qt::LeftButton) || !m_drag)
        return;
    const QPoint point = event->position().toPoint();
    const int coord = IsVertical() ? point.y() : point.x();
    if (coord == m_dragCoord)
        return;
    m_dragCoord = coord;
    setPosition(PositionFromPoint(point));
}

void TSlideBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const int centre = IsVertical() ? m_thumbRect.top() + m_halfThumbHeight : m_thumbRect.left() + m_halfThumbWidth;
    long long value = m_position;
    if (m_drag) {
        value = PositionFromPoint(point);
    } else if (IsVertical()) {
        value += (point.y() < centre) - (point.y() > centre);
    } else {
        value += (point.x() > centre) - (point.x() < centre);
    }
    value = std::max<long long>(value, m_min);
    value = std::min<long long>(value, m_max);
    m_drag = false;
    setPosition(static_cast<int>(value));
}

// Only the focus moving between controls changes the look: the window losing or regaining the
// keyboard, or a popup menu, leaves the focus where it was.
void TSlideBar::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (!m_focus) {
        m_focus = true;
        FullRepaint();
    }
}

void TSlideBar::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    m_focus = false;
    FullRepaint();
}

void TSlideBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The background follows the parent's colour.
    if (event->type() == QEvent::PaletteChange)
        FullRepaint();
}
