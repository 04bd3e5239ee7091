/*
 * Turns received bytes into queued messages with a small state machine that alternates between
 * header and body. Chunks collect in one buffer, an offset walks over the complete parts, and what
 * was consumed is cut off once at the end. A bad header sets a mark that makes later chunks bounce
 * until reset().
 */
#include "packageparser.h"

#include <QDataStream>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {
int validBodyLimit(int maxBodyBytes)
{
    // A limit out of range, 0 included, selects the protocol's maximum instead of refusing every
    // body.
    return maxBodyBytes >= 1 && maxBodyBytes <= nq::kProtocolMaxBodyBytes ? maxBodyBytes
                                                                           : nq::kProtocolMaxBodyBytes;
}
} // namespace

PackageParser::PackageParser(int maxBodyBytes)
    : m_maxBodyBytes(validBodyLimit(maxBodyBytes))
{
}

void PackageParser::set_max_body_bytes(int maxBodyBytes)
{
    m_maxBodyBytes = validBodyLimit(maxBodyBytes);
}

void PackageParser::set_queued_observer(std::function<void(const NQ_PROTOCOL_MESSAGE &)> observer)
{
    m_queuedObserver = std::move(observer);
}

void PackageParser::reset()
{
    m_state = ExpectHeader;
    m_buffer.clear();
    m_outOfStep = false;
    m_errorText.clear();
}

bool PackageParser::parse_package(const QByteArray &chunk)
{
    if (chunk.isEmpty() || m_outOfStep)
        return false;
    m_buffer.append(chunk);

    int offset = 0;
    while (offset < m_buffer.size()) {
        const int available = m_buffer.size() - offset;
        if (m_state != ExpectBody) {
            if (available < nq::kHeaderBytes)
                break;
            if (!read_header(offset))
                return false;
            offset += nq::kHeaderBytes;
            m_state = ExpectBody;
            continue;
        }
        // The header is already consumed here. With a body length of 10 and 4 bytes present, the
        // loop stops, the 4 bytes stay buffered, and ExpectBody with m_current lets the next chunk
        // resume at the body.
        if (available < m_current.bodyLength)
            break;
        QJsonParseError error;
        // fromRawData does not copy, so m_buffer must stay unchanged until the parse is over.
        const QJsonDocument doc =
            QJsonDocument::fromJson(QByteArray::fromRawData(m_buffer.constData() + offset, m_current.bodyLength), &error);
        offset += m_current.bodyLength;
        // PackageDone is handled like ExpectHeader: whatever follows is read as a header.
        m_state = PackageDone;
        if (doc.isNull()) {
            // The header told us where this body ends, so the stream is still in step.
            ++m_skippedBodies;
            continue;
        }
        auto message = QSharedPointer<NQ_PROTOCOL_MESSAGE>::create(m_current);
        message->body = doc.object();   // an array gives an empty object
        m_queue.append(message);
        if (m_queuedObserver)
            m_queuedObserver(*message);
    }
    m_buffer.remove(0, offset);
    return true;
}

bool PackageParser::read_header(int offset)
{
    QDataStream in(QByteArray::fromRawData(m_buffer.constData() + offset, nq::kHeaderBytes));
    in.setVersion(QDataStream::Qt_4_0);
    in >> m_current.mark1 >> m_current.mark2 >> m_current.mark3 >> m_current.bodyLength;
    if (m_current.mark1 != nq::kMark1 || m_current.mark2 != nq::kMark2 || m_current.mark3 != nq::kMark3) {
        mark_out_of_step(QStringLiteral("bad header marks %1 %2 %3")
                             .arg(m_current.mark1)
                             .arg(m_current.mark2)
                             .arg(m_current.mark3));
        return false;
    }
    // Checked before any body byte is awaited, so the buffer does not grow towards a length that
    // will be refused.
    if (m_current.bodyLength < 1 || m_current.bodyLength > m_maxBodyBytes) {
        mark_out_of_step(QStringLiteral("body length %1 outside 1..%2").arg(m_current.bodyLength).arg(m_maxBodyBytes));
        return false;
    }
    return true;
}

void PackageParser::mark_out_of_step(const QString &why)
{
    m_outOfStep = true;
    m_errorText = why;
    m_buffer.clear();
    m_state = ExpectHeader;
}
