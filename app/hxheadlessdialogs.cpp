/*
 * Decides for message and question boxes whether to log them or to pass them on to the process's
 * operator dialogs. Both check answersBoxes() at the time of the call, so dialogs installed later
 * are respected. File, folder and custom dialogs are forwarded in every case, offscreen as well.
 */
#include "hxheadlessdialogs.h"

#include "hxapplog.h"
#include "hxoperatordialogs.h"
#include "operatordialogs.h"

#include <QGuiApplication>

namespace {

const char kOffscreenPlatform[] = "offscreen";

const char *kindName(IOperatorDialogs::MessageKind kind)
{
    switch (kind) {
    case IOperatorDialogs::MessageKind::Warning:
        return "warning";
    case IOperatorDialogs::MessageKind::Critical:
        return "critical";
    // Information leaves the switch and shares the final return, which also covers a value outside
    // the enumeration.
    case IOperatorDialogs::MessageKind::Information:
        break;
    }
    return "information";
}

void logBox(IOperatorDialogs::MessageKind kind, const QString &title, const QString &text)
{
    // Logged as a warning whatever the kind, since the category drops lower levels by default. The
    // three-argument arg() fills all places in one pass, so a "%1" inside a title or text stays as
    // written.
    qCWarning(hxAppLog).noquote() << QStringLiteral("%1 box \"%2\": %3 (offscreen, answered at once)")
                                         .arg(QLatin1String(kindName(kind)), title, text);
}

} // namespace

// Both conditions must hold. The cast gives null for a substitute that does not derive from
// hxOperatorDialogs, and such dialogs receive the boxes even offscreen.
bool hxHeadlessDialogs::answersBoxes()
{
    return QGuiApplication::platformName() == QLatin1String(kOffscreenPlatform)
           && dynamic_cast<hxOperatorDialogs *>(&OperatorDialogs::instance()) != nullptr;
}

QString hxHeadlessDialogs::openFileName(QWidget *parent, const QString &caption, const QString &directory,
                                        const QString &filter)
{
    return OperatorDialogs::instance().openFileName(parent, caption, directory, filter);
}

void hxHeadlessDialogs::showMessage(QWidget *parent, MessageKind kind, const QString &title, const QString &text)
{
    if (answersBoxes()) {
        logBox(kind, title, text);
        return;
    }
    OperatorDialogs::instance().showMessage(parent, kind, title, text);
}

bool hxHeadlessDialogs::ask(QWidget *parent, const Question &question)
{
    if (answersBoxes()) {
        logBox(question.kind, question.title, question.text);
        // With a cancel choice the answer is false, as if cancelled; without one it is true, so
        // the caller goes on.
        return !question.withCancel;
    }
    return OperatorDialogs::instance().ask(parent, question);
}

QStringList hxHeadlessDialogs::openFileNames(QWidget *parent, const QString &caption, const QString &directory,
                                             const QString &filter)
{
    return OperatorDialogs::instance().openFileNames(parent, caption, directory, filter);
}

QString hxHeadlessDialogs::existingDirectory(QWidget *parent, const QString &caption, const QString &directory)
{
    return OperatorDialogs::instance().existingDirectory(parent, caption, directory);
}

int hxHeadlessDialogs::runDialog(QDialog &dialog)
{
    return OperatorDialogs::instance().runDialog(dialog);
}
