/*
 * Reassembles frames from a byte stream that may split or join them anywhere. append lets
 * cutFrames move complete frames to m_frames first, so the size limit applies just to the
 * unfinished remainder.
 */
#include "hxplcframebuffer.h"

#include <utility>

namespace {
const QByteArray kFrameStart = QByteArrayLiteral("CA");
constexpr char kFrameEnd = '#';
} // namespace

void hxPlcFrameBuffer::append(const QByteArray &bytes)
{
    m_bytes.append(bytes);
    cutFrames();
    if (m_bytes.size() <= kMaxBytes)
        return;
    int keepFrom = m_bytes.lastIndexOf(kFrameStart);
    if (keepFrom < 0 || m_bytes.size() - keepFrom > kMaxBytes)
        keepFrom = tailAfterNoise(0);
    m_bytes.remove(0, keepFrom);
}

QList<QByteArray> hxPlcFrameBuffer::takeFrames()
{
    return std::exchange(m_frames, {});
}

void hxPlcFrameBuffer::cutFrames()
{
    int consumed = 0;
    for (;;) {
        const int start = m_bytes.indexOf(kFrameStart, consumed);
        if (start < 0) {
            consumed = tailAfterNoise(consumed);
            break;
        }
        const int end = m_bytes.indexOf(kFrameEnd, start + kFrameStart.size());
        // Keep the frame from its "CA" on; the next append searches it again for the end.
        if (end < 0) {
            consumed = start;
            break;
        }
        m_frames.append(m_bytes.mid(start, end + 1 - start));
        consumed = end + 1;
    }
    m_bytes.remove(0, consumed);
}

int hxPlcFrameBuffer::size() const
{
    return m_bytes.size();
}

int hxPlcFrameBuffer::tailAfterNoise(int from) const
{
    const int last = m_bytes.size() - 1;
    // A final 'C' may be half of a "CA" split between two reads: of "xxC" the 'C' stays, and a
    // following "A" completes the marker.
    return last >= from && m_bytes.at(last) == kFrameStart.at(0) ? last : m_bytes.size();
}
