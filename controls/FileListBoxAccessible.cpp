/*
 * Gives screen readers a list interface for every TFileListBox, with one item interface per row
 * that child() makes only when asked for and registers with QAccessible. The registration ids are
 * kept by row. Each item reads everything live from the list and from a persistent model index, so
 * it turns invalid once the list is gone or its row is removed. When the folder is read again, the
 * item cached for a row is replaced if it no longer stands there. The destructor detaches and
 * deletes every registered item.
 */
#include "FileListBoxAccessible.h"

#include "FileListBox.h"

#include <QFileInfo>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QScrollBar>

namespace {

class EntreeAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    EntreeAccessible(TFileListBox* liste, const QModelIndex& index)
        : m_liste(liste)
        , m_index(index)
    {
    }

    // This is -1 once the index is invalid, for example after the list is cleared for a re-read.
    // child() relies on this to notice a stale item.
    int Ligne() const { return isValid() ? m_index.row() : -1; }
    // The list's interface goes while the list is destroyed, before the list's guard clears.
    void Detacher() { m_liste = nullptr; }

    bool isValid() const override { return m_liste != nullptr && m_index.isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_liste ? m_liste->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_liste.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString&) override {}

    // Only the name is answered. For example, the 3rd of 12 entries, "a.b.pdu", reads "a.b, 3 sur
    // 12", since completeBaseName drops the last suffix only.
    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name)
            return {};
        // What a player browsing by ear needs: the series, and where it stands in the list.
        return QStringLiteral("%1, %2 sur %3")
            .arg(QFileInfo(m_index.data(Qt::DisplayRole).toString()).completeBaseName())
            .arg(m_index.row() + 1)
            .arg(m_liste->count());
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // visualRect is in viewport coordinates, so it is mapped to global coordinates from the
        // viewport, not from the list.
        const QRect r = m_liste->visualRect(m_index);
        return QRect(m_liste->viewport()->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State etat;
        if (!isValid()) {
            etat.invisible = true;
            return etat;
        }
        // Hidden with the list or any of its parents, or scrolled out of the list's view.
        const QRect r = m_liste->visualRect(m_index);
        // Any overlap counts as visible, so a row partly scrolled out is still reported as seen.
        etat.invisible = !m_liste->isVisible() || !m_liste->viewport()->rect().intersects(r);
        etat.offscreen = etat.invisible;
        etat.disabled = !m_liste->isEnabled();
        etat.selectable = true;
        etat.focusable = true;
        etat.selected = m_liste->selectionModel()->isSelected(m_index);
        // The item has focus only while the list itself holds the focus and its current row is
        // this item.
        etat.focused = m_liste->hasFocus() && m_liste->currentIndex() == m_index;
        return etat;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& action) override
    {
        // Choisir selects the row and raises clicked(), as a click on the row would.
        if (action == pressAction() && isValid() && m_liste->isEnabled())
            m_liste->Choisir(m_index.row());
    }

private:
    QPointer<TFileListBox> m_liste;
    QPersistentModelIndex m_index;
};

}  // namespace

TFileListBoxAccessible::TFileListBoxAccessible(TFileListBox* liste)
    : QAccessibleWidget(liste, QAccessible::List)
{
}

TFileListBoxAccessible::~TFileListBoxAccessible()
{
    for (const QAccessible::Id id : std::as_const(m_entrees)) {
        if (id == 0)
            continue;
        // The item is detached before it is deleted, so it stops answering through a list that is
        // being destroyed.
        if (auto* entree = static_cast<EntreeAccessible*>(QAccessible::accessibleInterface(id)))
            entree->Detacher();
        QAccessible::deleteAccessibleInterface(id);
    }
}

TFileListBox* TFileListBoxAccessible::Liste() const
{
    return static_cast<TFileListBox*>(widget());
}

int TFileListBoxAccessible::childCount() const
{
    return Liste()->count();
}

QAccessibleInterface* TFileListBoxAccessible::child(int index) const
{
    TFileListBox* liste = Liste();
    if (index < 0 || index >= liste->count())
        return nullptr;
    // The cache only grows. Ids beyond a shorter list stay until they are replaced or the
    // destructor runs.
    if (m_entrees.size() < liste->count())
        m_entrees.resize(liste->count());
    QAccessible::Id& id = m_entrees[index];
    if (id != 0) {
        const auto* entree = static_cast<EntreeAccessible*>(QAccessible::accessibleInterface(id));
        // Suppose row 4 cached an item but the list was cleared and refilled. That item's Ligne()
        // is now -1, which differs from 4, so the old id is deleted and a new item is made for row
        // 4.
        if (entree != nullptr && entree->Ligne() == index)
            return QAccessible::accessibleInterface(id);
        // The folder was read again: that row holds another entry now.
        QAccessible::deleteAccessibleInterface(id);
    }
    auto* entree = new EntreeAccessible(liste, liste->model()->index(index, 0));
    id = QAccessible::registerAccessibleInterface(entree);
    return entree;
}

int TFileListBoxAccessible::indexOfChild(const QAccessibleInterface* enfant) const
{
    // The answer is the item's current row, or -1 if it is invalid, rather than its slot in the
    // cache.
    for (int i = 0; i < m_entrees.size(); ++i)
        if (m_entrees[i] != 0 && QAccessible::accessibleInterface(m_entrees[i]) == enfant)
            return static_cast<const EntreeAccessible*>(enfant)->Ligne();
    return -1;
}

QAccessibleInterface* TFileListBoxAccessible::childAt(int x, int y) const
{
    TFileListBox* liste = Liste();
    // x and y are screen coordinates, so they are mapped into the viewport before the row is
    // looked up.
    const QModelIndex index = liste->indexAt(liste->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface* TFileListBoxAccessible::Fabrique(const QString& classe, QObject* objet)
{
    // The object is checked to be a widget before the cast.
    if (classe == QLatin1String("TFileListBox") && objet != nullptr && objet->isWidgetType())
        return new TFileListBoxAccessible(static_cast<TFileListBox*>(objet));
    return nullptr;
}
