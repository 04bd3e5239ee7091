#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QtEndian>

#include <ostream>
#include <vector>

// Header bytes written by hand, independent of the code under test.
inline QByteArray rawHeader(quint8 mark1, quint8 mark2, quint16 mark3, quint32 length)
{
    QByteArray header(8, '\0');
    header[0] = char(mark1);
    header[1] = char(mark2);
    qToBigEndian(mark3, header.data() + 2);
    qToBigEndian(length, header.data() + 4);
    return header;
}

// A package around body bytes, with the protocol's marks.
inline QByteArray rawFrame(const QByteArray &body)
{
    return rawHeader(77, 88, 9999, quint32(body.size())) + body;
}

// The frame every malformed input is followed by.
inline QByteArray followingFrame()
{
    return rawFrame(R"({"after":1})");
}

// An input that is not a clean sequence of packages, and what a reader must make of it
// when followingFrame() comes right after it.
struct MalformedCase
{
    const char *name;
    QByteArray bytes;
    QList<QJsonObject> delivered;   // messages delivered out of bytes itself
    bool streamStays;               // the stream is still in step (the connection stays)
    bool followingDelivered;        // the following frame is delivered
};

inline void PrintTo(const MalformedCase &c, std::ostream *os)
{
    *os << c.name;
}

inline std::vector<MalformedCase> malformedCases()
{
    const QByteArray good = rawFrame(R"({"good":1})");
    const QJsonObject goodBody{{"good", 1}};
    return {
        {"bad_first_mark", rawHeader(76, 88, 9999, 2) + "{}", {}, false, false},
        {"third_mark_9998", rawHeader(77, 88, 9998, 2) + "{}", {}, false, false},
        {"length_0", rawHeader(77, 88, 9999, 0), {}, false, false},
        {"length_104857601", rawHeader(77, 88, 9999, 104857601), {}, false, false},
        {"length_negative", rawHeader(77, 88, 9999, 0xFFFFFFFFu), {}, false, false},
        {"length_top_bit_set", rawHeader(77, 88, 9999, 0x80000002u), {}, false, false},
        // The largest length is valid: the reader waits for that body, which swallows what follows.
        {"length_104857600_waits", rawHeader(77, 88, 9999, 104857600), {}, true, false},
        {"array_body_gives_empty_object", rawFrame("[1,2,3]"), {QJsonObject()}, true, true},
        {"invalid_json_skipped", rawFrame("{not json"), {}, true, true},
        {"scalar_json_skipped", rawFrame("5"), {}, true, true},
        {"garbage_after_object_skipped", rawFrame(R"({"a":1} x)"), {}, true, true},
        {"deep_nesting_skipped", rawFrame(QByteArray(5000, '[') + QByteArray(5000, ']')), {}, true, true},
        {"good_then_bad_mark_keeps_good", good + rawHeader(77, 88, 9998, 2) + "{}", {goodBody}, false, false},
        {"invalid_json_between_good_frames", good + rawFrame("}{") + good, {goodBody, goodBody}, true, true},
    };
}
