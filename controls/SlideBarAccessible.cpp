/*
 * Exposes a TSlideBar to screen readers as a slider whose value interface reads and writes the
 * bar's Position. Fabrique builds the interface only for objects of class "TSlideBar" and returns
 * nullptr otherwise, so other factories can answer instead. interface_cast hands out the value
 * side when asked. Reads go straight to the bar. Writes are checked, clamped and rounded, then
 * passed to setPosition, which raises changed().
 */
#include "SlideBarAccessible.h"

#include "SlideBar.h"

#include <algorithm>
#include <cmath>

TSlideBarAccessible::TSlideBarAccessible(TSlideBar* barre)
    : QAccessibleWidget(barre, QAccessible::Slider)
{
}

TSlideBar* TSlideBarAccessible::Barre() const
{
    // The cast holds because the constructor accepts only a TSlideBar and Fabrique checks the
    // class name first.
    return static_cast<TSlideBar*>(widget());
}

void* TSlideBarAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString TSlideBarAccessible::text(QAccessible::Text t) const
{
    // The value is read as the bar's own label for it ("Niveau 2") when it has one.
    if (t == QAccessible::Value) {
        const TSlideBar* barre = Barre();
        // QStringList::value returns an empty string for an index out of range, so a short list or
        // a blank label falls back to the number. Example: with Min 1 and Position 3, Labels()[2]
        // is read.
        const QString label = barre->Labels().value(barre->Position() - barre->Min());
        return label.isEmpty() ? QString::number(barre->Position()) : label;
    }
    return QAccessibleWidget::text(t);
}

QVariant TSlideBarAccessible::currentValue() const
{
    return Barre()->Position();
}

void TSlideBarAccessible::setCurrentValue(const QVariant& value)
{
    bool nombre = false;
    const double demande = value.toDouble(&nombre);
    // A non-numeric variant is ignored. NaN is refused as well, because clamp would pass it
    // through and lround has no meaningful result for it.
    if (!nombre || std::isnan(demande))
        return;
    TSlideBar* barre = Barre();
    // A value past either end goes to that end, as Home and End do.
    const double borne = std::clamp(demande, static_cast<double>(barre->Min()), static_cast<double>(barre->Max()));
    // Example with Min 1 and Max 10: 4.5 rounds half away from zero to 5, and 12 clamps to 10.
    barre->setPosition(static_cast<int>(std::lround(borne)));
}

QVariant TSlideBarAccessible::maximumValue() const
{
    return Barre()->Max();
}

QVariant TSlideBarAccessible::minimumValue() const
{
    return Barre()->Min();
}

QVariant TSlideBarAccessible::minimumStepSize() const
{
    // Positions are integers, so one is the smallest move.
    return 1;
}

QAccessibleInterface* TSlideBarAccessible::Fabrique(const QString& classe, QObject* objet)
{
    if (classe == QLatin1String("TSlideBar") && objet != nullptr && objet->isWidgetType())
        return new TSlideBarAccessible(static_cast<TSlideBar*>(objet));
    return nullptr;
}
