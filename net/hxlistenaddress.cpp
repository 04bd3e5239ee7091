/*
 * Parses into a local QHostAddress and copies it out on success, so bad text cannot overwrite the
 * caller's value.
 */
#include "hxlistenaddress.h"

bool hxParseListenAddress(const QString &text, QHostAddress *address)
{
    const QString trimmed = text.trimmed();
    if (trimmed == QLatin1String("*")) {
        *address = QHostAddress(QHostAddress::Any);
        return true;
    }
    QHostAddress parsed;
    if (!parsed.setAddress(trimmed))
        return false;
    *address = parsed;
    return true;
}
