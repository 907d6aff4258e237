#pragma once
// The word field: shows the masked word, and gives screen readers its spoken form instead of the
// bullets, as the field's text. A word longer than the field scrolls: it shows from its start, the
// view then follows the letters that each proposal reveals, and the arrow keys, Home and End scroll
// it as in any edit.

#include <QLineEdit>

class TChampMot : public QLineEdit {
    Q_OBJECT
public:
    explicit TChampMot(QWidget* parent = nullptr);

    // Shows the masked word. A new word shows from its start. When a proposal reveals letters, the
    // view moves just enough to show the one nearest the caret; otherwise it stays where it was.
    void Afficher(const QString& mot);

    // What a screen reader reads as the field's text ("C, lettre cachée, ...").
    void setLecture(const QString& lecture);
    QString Lecture() const;

private:
    QString m_lecture;
};
