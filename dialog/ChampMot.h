#pragma once
// The word field: shows the masked word, and gives screen readers its spoken form instead of the
// bullets, as the field's text.

#include <QLineEdit>

class TChampMot : public QLineEdit {
    Q_OBJECT
public:
    explicit TChampMot(QWidget* parent = nullptr);

    // What a screen reader reads as the field's text ("C, lettre cachée, ...").
    void setLecture(const QString& lecture);
    QString Lecture() const;

private:
    QString m_lecture;
};
