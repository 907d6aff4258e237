#pragma once
// What a screen reader meets on the level slide bar: a slider whose value is the bar's Position,
// bounded by Min and Max, that the reader can also set.

#include <QAccessibleWidget>

class TSlideBar;

class TSlideBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TSlideBarAccessible(TSlideBar* barre);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;  // moves the bar as the keyboard would
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    // Hands out this interface for every TSlideBar; installed once, by the first bar made.
    static QAccessibleInterface* Fabrique(const QString& classe, QObject* objet);

private:
    TSlideBar* Barre() const;
};
