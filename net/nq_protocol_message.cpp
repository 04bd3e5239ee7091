/*
 * Turns a message into the bytes that go on the wire, and makes the types carried by queued
 * signals known to Qt.
 */
#include "nq_protocol_message.h"

#include "nqconstants.h"

#include <QDataStream>
#include <QHostAddress>
#include <QJsonDocument>

QSharedPointer<QByteArray> make_package(NQ_PROTOCOL_MESSAGE &message)
{
    const QByteArray text = QJsonDocument(message.body).toJson(QJsonDocument::Indented);
    // The length counts encoded bytes, not characters, and must be set before the header is
    // written: a four-byte text gives length 4 and a 12-byte package.
    message.bodyLength = static_cast<qint32>(text.size());

    auto package = QSharedPointer<QByteArray>::create();
    package->reserve(nq::kHeaderBytes + text.size());
    {
        // Peers read the header with this stream version in its default big-endian order.
        QDataStream out(package.data(), QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_0);
        out << nq::kMark1 << nq::kMark2 << nq::kMark3 << message.bodyLength;
    }
    package->append(text);
    return package;
}

void registerNetMetaTypes()
{
    // Queued connections look argument types up by name, so each string must match the spelling in
    // the signal declarations.
    qRegisterMetaType<QSharedPointer<NQ_PROTOCOL_MESSAGE>>("QSharedPointer<NQ_PROTOCOL_MESSAGE>");
    qRegisterMetaType<QSharedPointer<QByteArray>>("QSharedPointer<QByteArray>");
    qRegisterMetaType<QSharedPointer<QJsonObject>>("QSharedPointer<QJsonObject>");
    qRegisterMetaType<QHostAddress>("QHostAddress");
}
