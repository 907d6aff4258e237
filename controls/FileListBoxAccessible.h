#pragma once
// What a screen reader meets on the file list: a list whose entries are list items that say
// whether they are chosen, have the focus, or cannot be seen (scrolled away or the list hidden),
// and that can be chosen as a click would.

#include <QAccessibleWidget>
#include <QList>

class TFileListBox;

class TFileListBoxAccessible : public QAccessibleWidget {
public:
    explicit TFileListBoxAccessible(TFileListBox* liste);
    ~TFileListBoxAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* enfant) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // Hands out this interface for every TFileListBox; installed once, by the first list made.
    static QAccessibleInterface* Fabrique(const QString& classe, QObject* objet);

private:
    TFileListBox* Liste() const;

    mutable QList<QAccessible::Id> m_entrees;  // by row; 0 where none was asked for yet
};
