#include "nqsessioninput.h"

#include "nqconstants.h"
#include "nqsessionbacklog.h"

nqSessionInput::nqSessionInput(int unboundMaxBodyBytes, int maxBodyBytes, std::shared_ptr<nqSessionBacklog> backlog)
    : m_parser(unboundMaxBodyBytes)
    , m_maxBodyBytes(maxBodyBytes)
    , m_backlog(std::move(backlog))
{
    m_parser.reset();
    // Lifted the moment the message is cut out: a large body may follow in the same burst,
    // long before the server's thread has decided on the binding.
    m_parser.set_queued_observer([this](const NQ_PROTOCOL_MESSAGE &message) {
        if (!m_bodyLimitLifted && names_a_client(message.body)) {
            m_bodyLimitLifted = true;
            m_parser.set_max_body_bytes(m_maxBodyBytes);
        }
    });
}

bool nqSessionInput::feed(const QByteArray &chunk)
{
    return m_parser.parse_package(chunk);
}

QSharedPointer<NQ_PROTOCOL_MESSAGE> nqSessionInput::take()
{
    if (m_parser.empty() || !m_backlog->admit(message_bytes(*m_parser.front())))
        return {};
    QSharedPointer<NQ_PROTOCOL_MESSAGE> message = m_parser.front();
    m_parser.pop_front();
    return message;
}

bool nqSessionInput::has_parsed() const
{
    return !m_parser.empty();
}

bool nqSessionInput::body_limit_lifted() const
{
    return m_bodyLimitLifted;
}

const PackageParser &nqSessionInput::parser() const
{
    return m_parser;
}

qint64 nqSessionInput::message_bytes(const NQ_PROTOCOL_MESSAGE &message)
{
    return nq::kHeaderBytes + qint64(message.bodyLength);
}

bool nqSessionInput::names_a_client(const QJsonObject &body)
{
    // The server tests the keys in this order too.
    if (body.contains(QLatin1String(nq::kHeartbeatKey)))
        return !body.value(QLatin1String(nq::kClientNameKey)).toString().isEmpty();
    if (body.contains(QLatin1String(nq::kIdentifyKey)))
        return !body.value(QLatin1String(nq::kIdentifyKey)).toString().isEmpty();
    return false;
}
