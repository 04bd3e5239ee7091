#pragma once

#include <QByteArray>
#include <QList>

// Collects the bytes a PLC sends and cuts them into frames: a frame runs from "CA" up to and
// including the next '#'. Bytes before a "CA" are noise. Not thread-safe: the owner serialises calls.
class hxPlcFrameBuffer
{
public:
    // Most bytes kept while waiting for the end of a frame.
    static constexpr int kMaxBytes = 64 * 1024;

    // Appends received bytes and cuts out every frame they complete, so a burst of complete
    // frames of any length is kept whole. Of the rest, an unfinished frame, only the part from
    // its last "CA" is kept once it passes kMaxBytes (nothing, or just a final 'C', when that
    // part alone is still too long), so a peer that never ends its frame cannot grow the buffer.
    void append(const QByteArray &bytes);

    // Removes and returns every complete frame, in arrival order.
    QList<QByteArray> takeFrames();

    // Bytes of an unfinished frame held now (complete frames not counted).
    int size() const;

private:
    // Moves the complete frames at the front of m_bytes to m_frames and drops the noise before them.
    void cutFrames();
    // Where a kept tail would start if everything before it were noise: at a final 'C', else the end.
    int tailAfterNoise(int from) const;

    QByteArray m_bytes;
    QList<QByteArray> m_frames;
};
