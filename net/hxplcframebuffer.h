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

    // Appends received bytes. Past kMaxBytes only the part from the last "CA" is kept (nothing,
    // or just a final 'C', when that part alone is still too long), so a peer that never ends
    // its frame cannot grow the buffer without bound.
    void append(const QByteArray &bytes);

    // Removes and returns every complete frame, in arrival order. Noise before each frame is
    // dropped; an unfinished frame, or a final 'C' that may begin one, stays for later bytes.
    QList<QByteArray> takeFrames();

    // Bytes held now.
    int size() const;

private:
    // Where a kept tail would start if everything before it were noise: at a final 'C', else the end.
    int tailAfterNoise(int from) const;

    QByteArray m_bytes;
};
