#pragma once

#include <QLoggingCategory>
#include <QString>

// Logging category of the network links; debug output is off by default.
Q_DECLARE_LOGGING_CATEGORY(hxNetLog)

// One log entry of the network classes: the tag "Class::operation", a line break, the text.
inline QString hxNetEntry(const char *tag, const QString &text)
{
    return QLatin1String(tag) + QLatin1Char('\n') + text;
}
