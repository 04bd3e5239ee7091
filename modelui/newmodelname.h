#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The check of a name the operator types for a model, new or renamed, before anything is created
// or renamed: the model library's name rule (the name becomes a folder and file name) and the
// names the library holds already.
class NewModelName
{
    Q_DECLARE_TR_FUNCTIONS(NewModelName)

public:
    // Why `name` cannot become a model's name beside the models `taken` (exact, case-sensitive
    // comparison), as the operator reads it; empty when it can.
    static QString refusal(const QString &name, const QStringList &taken);
};
