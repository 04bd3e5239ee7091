#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMetaType>
#include <QSharedPointer>

// One message of the framed JSON protocol: the header fields as read or written and the
// JSON object body. Between objects and threads it always travels as a shared pointer
// and is not changed after it has been handed on.
struct NQ_PROTOCOL_MESSAGE
{
    qint8 mark1 = 0;
    qint8 mark2 = 0;
    qint16 mark3 = 0;
    qint32 bodyLength = 0;   // byte length of the body's JSON text
    QJsonObject body;
};

// The package of one message: the 8-byte big-endian header (77, 88, 9999, body length)
// followed by the body's indented JSON text in UTF-8. Sets message.bodyLength to that
// text's byte length; the marks are written as the protocol's constants whatever the
// record holds. A record must not be packed from two threads at once.
QSharedPointer<QByteArray> make_package(NQ_PROTOCOL_MESSAGE &message);

// Registers the shared-pointer types that queued signals of the network classes carry.
// Safe to call more than once and from any thread.
void registerNetMetaTypes();

Q_DECLARE_METATYPE(QSharedPointer<NQ_PROTOCOL_MESSAGE>)
Q_DECLARE_METATYPE(QSharedPointer<QByteArray>)
Q_DECLARE_METATYPE(QSharedPointer<QJsonObject>)
