#include "ChampMot.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <algorithm>
#include <cstdlib>

namespace {

// A read-only text whose characters are those of the spoken form.
class ChampMotAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ChampMotAccessible(TChampMot* champ)
        : QAccessibleWidget(champ, QAccessible::EditableText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return Lecture();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State etat = QAccessibleWidget::state();
        etat.editable = false;
        etat.readOnly = true;
        return etat;
    }

    // No selection and no cursor: the field is only read.
    void selection(int, int* debut, int* fin) const override { *debut = *fin = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}

    QString text(int debut, int fin) const override
    {
        const QString lecture = Lecture();
        debut = std::clamp(debut, 0, static_cast<int>(lecture.size()));
        fin = std::clamp(fin, debut, static_cast<int>(lecture.size()));
        return lecture.mid(debut, fin - debut);
    }
    int characterCount() const override { return static_cast<int>(Lecture().size()); }
    // The spoken form has no place of its own on screen: every character is the whole field.
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    // One line without attributes: a reader reads the runs around an offset, and a run or a line
    // that stopped short of the text would cut the word.
    QString attributes(int, int* debut, int* fin) const override
    {
        *debut = 0;
        *fin = characterCount();
        return {};
    }
    QString textAtOffset(int decalage, QAccessible::TextBoundaryType type, int* debut, int* fin) const override
    {
        if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary
            || type == QAccessible::NoBoundary) {
            *debut = 0;
            *fin = characterCount();
            return Lecture();
        }
        return QAccessibleTextInterface::textAtOffset(decalage, type, debut, fin);
    }

private:
    QString Lecture() const { return static_cast<const TChampMot*>(object())->Lecture(); }
};

QAccessibleInterface* Fabrique(const QString& classe, QObject* objet)
{
    if (classe == QLatin1String("TChampMot") && objet != nullptr && objet->isWidgetType())
        return new ChampMotAccessible(static_cast<TChampMot*>(objet));
    return nullptr;
}

}  // namespace

TChampMot::TChampMot(QWidget* parent)
    : QLineEdit(parent)
{
    static const bool accessible = [] {
        QAccessible::installFactory(&Fabrique);
        return true;
    }();
    Q_UNUSED(accessible);
}

void TChampMot::Afficher(const QString& mot)
{
    static const QChar kPuce(0x2022);
    const QString avant = text();
    const int curseur = cursorPosition();
    setText(mot);  // puts the caret at the end, which would show the end of a long word

    bool nouveau = mot.size() != avant.size();
    int revelee = -1;  // the revealed position nearest the caret
    for (qsizetype i = 0; i < mot.size() && !nouveau; ++i) {
        if (mot[i] == avant[i])
            continue;
        nouveau = avant[i] != kPuce;
        const int p = static_cast<int>(i);
        if (revelee < 0 || std::abs(p - curseur) < std::abs(revelee - curseur))
            revelee = p;
    }
    // QLineEdit scrolls only as far as the caret needs: a caret after the letter brings it in from
    // the right, a caret before it from the left, and a caret in view leaves the view alone.
    if (nouveau)
        setCursorPosition(0);
    else if (revelee < 0)
        setCursorPosition(curseur);
    else
        setCursorPosition(revelee >= curseur ? revelee + 1 : revelee);
}

void TChampMot::setLecture(const QString& lecture)
{
    if (lecture == m_lecture)
        return;
    const QString avant = m_lecture;
    m_lecture = lecture;
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent change(this, 0, avant, m_lecture);
        QAccessible::updateAccessibility(&change);
    }
}

QString TChampMot::Lecture() const
{
    return m_lecture;
}
