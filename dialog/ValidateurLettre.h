#pragma once
// The letter box's filter: one character that Windows-1252 has, from code 32 up, upper-cased by the
// code page's rules. As a validator it also covers pasted and dropped text.

#include <QValidator>

class ValidateurLettre : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& texte, int& position) const override;
    void fixup(QString& texte) const override;
};
