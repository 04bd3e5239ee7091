#pragma once

#include <QRegularExpressionValidator>

// Validator of a model's whole-number fields (diameter, thickness, rotation count): accepts
// exactly the numbers 0 to 65535 in decimal without sign and without leading zeros ("0" alone is
// one); while the operator types, lets every prefix of such a number through (an empty field
// included) and refuses every other keystroke.
class WholeNumberValidator : public QRegularExpressionValidator
{
    Q_OBJECT

public:
    explicit WholeNumberValidator(QObject *parent = nullptr);
};
