// Fuzz target of the package reader. The first input byte picks the piece size the rest of
// the input is fed in; the result must not depend on it, and every delivered message must
// survive a pack-and-read round trip.
#include "nq_protocol_message.h"
#include "packageparser.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>

#include <cstddef>
#include <cstdint>

namespace {

// What has to come out the same however the stream is cut into pieces.
struct Outcome
{
    QList<QJsonObject> bodies;
    bool outOfStep = false;
    int skipped = 0;
    int buffered = 0;
};

// Traps instead of using assert, so a failed check also stops builds that define NDEBUG.
void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// pieceBytes must be at least 1, or the loop would not advance. Messages are drained after every
// piece, so a body is checked as soon as it is complete.
Outcome feed(const QByteArray &stream, int pieceBytes)
{
    PackageParser parser;
    Outcome outcome;
    for (int at = 0; at < stream.size(); at += pieceBytes) {
        parser.parse_package(stream.mid(at, pieceBytes));
        // While no body is awaited, 8 or more bytes left over would mean that the parser stopped
        // with input it could have used.
        if (!parser.out_of_step() && parser.state() != PackageParser::ExpectBody)
            check(parser.buffered_bytes() < 8);
        while (!parser.empty()) {
            const QSharedPointer<NQ_PROTOCOL_MESSAGE> message = parser.front();
            check(message->mark1 == 77 && message->mark2 == 88 && message->mark3 == 9999);
            check(message->bodyLength >= 1 && message->bodyLength <= parser.max_body_bytes());
            outcome.bodies.append(message->body);
            parser.pop_front();
        }
    }
    outcome.outOfStep = parser.out_of_step();
    outcome.skipped = parser.skipped_bodies();
    outcome.buffered = parser.buffered_bytes();
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // Gives 1 to 64: a byte of 64 gives 1, a byte of 255 gives 64.
    const int pieceBytes = 1 + data[0] % 64;
    const QByteArray stream(reinterpret_cast<const char *>(data + 1), static_cast<int>(size - 1));

    // An empty stream still needs a positive piece size.
    const Outcome whole = feed(stream, stream.isEmpty() ? 1 : stream.size());
    const Outcome pieces = feed(stream, pieceBytes);
    check(whole.bodies == pieces.bodies);
    check(whole.outOfStep == pieces.outOfStep);
    check(whole.skipped == pieces.skipped);
    check(whole.buffered == pieces.buffered);

    // A fresh parser must return exactly this one body from its packed form and keep no bytes
    // back.
    for (const QJsonObject &body : whole.bodies) {
        NQ_PROTOCOL_MESSAGE message;
        message.body = body;
        PackageParser again;
        check(again.parse_package(*make_package(message)));
        check(again.queued() == 1 && again.front()->body == body && again.buffered_bytes() == 0);
    }
    return 0;
}
