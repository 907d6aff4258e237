#pragma once
// The game dialog, where the whole game is played.

#include <QDialog>

class TPendForm : public QDialog {
    Q_OBJECT
public:
    explicit TPendForm(QWidget* parent = nullptr);
    ~TPendForm() override;

    // The rest (controls by name, handlers as slots, the seams tests replace) is declared by the dialog.
};
