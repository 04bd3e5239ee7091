#include "casename.h"
#include "malformedframes.h"
#include "nq_protocol_message.h"
#include "packageparser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <random>

namespace {

QList<QJsonObject> drain(PackageParser &parser)
{
    QList<QJsonObject> bodies;
    while (!parser.empty()) {
        bodies.append(parser.front()->body);
        parser.pop_front();
    }
    return bodies;
}

QString randomText(std::mt19937 &rng)
{
    static const QStringList pieces = {QStringLiteral("a"), QStringLiteral("Z9"), QStringLiteral("轮毂"),
                                       QStringLiteral("型号"), QStringLiteral(" "), QStringLiteral("\"\\/"),
                                       QStringLiteral("\n\t"), QStringLiteral("€")};
    QString text;
    const int count = std::uniform_int_distribution<int>(0, 6)(rng);
    for (int i = 0; i < count; ++i)
        text += pieces[std::uniform_int_distribution<int>(0, pieces.size() - 1)(rng)];
    return text;
}

QJsonValue randomValue(std::mt19937 &rng, int depth);

QJsonObject randomObject(std::mt19937 &rng, int depth)
{
    QJsonObject object;
    const int keys = std::uniform_int_distribution<int>(0, depth > 1 ? 2 : 6)(rng);
    for (int i = 0; i < keys; ++i)
        object.insert(randomText(rng) + QString::number(i), randomValue(rng, depth + 1));
    return object;
}

QJsonValue randomValue(std::mt19937 &rng, int depth)
{
    switch (std::uniform_int_distribution<int>(0, depth > 2 ? 3 : 5)(rng)) {
    case 0:
        return randomText(rng);
    case 1:
        return std::uniform_int_distribution<int>(-1000000, 1000000)(rng);
    case 2:
        return std::uniform_real_distribution<double>(-1e6, 1e6)(rng);
    case 3:
        return bool(rng() & 1);
    case 4:
        return randomObject(rng, depth);
    default: {
        QJsonArray array;
        for (int i = std::uniform_int_distribution<int>(0, 3)(rng); i > 0; --i)
            array.append(randomValue(rng, depth + 1));
        return array;
    }
    }
}

// Pieces of 1 byte, runs of single bytes, and larger pieces, with empty chunks between.
QList<QByteArray> randomPieces(const QByteArray &stream, std::mt19937 &rng)
{
    QList<QByteArray> pieces;
    int at = 0;
    while (at < stream.size()) {
        if (std::uniform_int_distribution<int>(0, 9)(rng) == 0)
            pieces.append(QByteArray());
        const int mode = std::uniform_int_distribution<int>(0, 2)(rng);
        const int length = mode == 0 ? 1 : std::uniform_int_distribution<int>(1, mode == 1 ? 12 : 300)(rng);
        pieces.append(stream.mid(at, length));
        at += length;
    }
    return pieces;
}

TEST(PackageParser, RoundTripOfRandomMessagesCutAtRandomPoints)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        QList<QJsonObject> sent{QJsonObject(), QJsonObject{{QStringLiteral("名称"), QStringLiteral("中文文本")}}};
        for (int i = std::uniform_int_distribution<int>(1, 12)(rng); i > 0; --i)
            sent.append(randomObject(rng, 0));
        std::shuffle(sent.begin(), sent.end(), rng);

        QByteArray stream;
        for (const QJsonObject &body : qAsConst(sent)) {
            NQ_PROTOCOL_MESSAGE message;
            message.body = body;
            stream += *make_package(message);
        }

        PackageParser parser;
        QList<QJsonObject> received;
        for (const QByteArray &piece : randomPieces(stream, rng)) {
            EXPECT_EQ(parser.parse_package(piece), !piece.isEmpty());
            ASSERT_FALSE(parser.out_of_step()) << parser.error_text().toStdString();
            // Between packages never more than the start of a header stays buffered.
            if (parser.state() != PackageParser::ExpectBody) {
                ASSERT_LT(parser.buffered_bytes(), 8);
            }
            received += drain(parser);
        }
        EXPECT_EQ(received, sent);
        EXPECT_EQ(parser.buffered_bytes(), 0);
        EXPECT_EQ(parser.skipped_bodies(), 0);
    }
}

TEST(MakePackage, HeaderMatchesAnIndependentEncoderAndLengthCountsUtf8Bytes)
{
    std::mt19937 rng(7);
    QList<QJsonObject> bodies{QJsonObject(), QJsonObject{{QStringLiteral("cmd"), QStringLiteral("轮毂型号")}}};
    for (int i = 0; i < 30; ++i)
        bodies.append(randomObject(rng, 0));
    for (const QJsonObject &body : qAsConst(bodies)) {
        NQ_PROTOCOL_MESSAGE message;
        message.mark1 = 1;   // the record's marks are not what is written
        message.body = body;
        const QByteArray package = *make_package(message);
        const QByteArray text = QJsonDocument(body).toJson(QJsonDocument::Indented);
        EXPECT_EQ(package, rawHeader(77, 88, 9999, quint32(text.size())) + text);
        EXPECT_EQ(message.bodyLength, text.size());
    }
    NQ_PROTOCOL_MESSAGE empty;
    EXPECT_EQ(*make_package(empty), rawHeader(77, 88, 9999, 4) + "{\n}\n");
}

class PackageParserMalformed : public testing::TestWithParam<MalformedCase>
{
};

TEST_P(PackageParserMalformed, DeliversWhatIsSoundAndMarksALostStream)
{
    const MalformedCase &c = GetParam();
    const QByteArray input = c.bytes + followingFrame();
    QList<QJsonObject> expected = c.delivered;
    if (c.followingDelivered)
        expected.append(QJsonObject{{QStringLiteral("after"), 1}});

    for (const int pieceBytes : {int(input.size()), 1}) {
        SCOPED_TRACE(testing::Message() << "pieces of " << pieceBytes << " bytes");
        PackageParser parser;
        for (int at = 0; at < input.size(); at += pieceBytes)
            parser.parse_package(input.mid(at, pieceBytes));
        EXPECT_EQ(parser.out_of_step(), !c.streamStays);
        EXPECT_EQ(drain(parser), expected);
        if (!c.streamStays) {
            EXPECT_EQ(parser.buffered_bytes(), 0);
            // A lost stream refuses more input until it is reset.
            EXPECT_FALSE(parser.parse_package(followingFrame()));
            EXPECT_TRUE(parser.empty());
            parser.reset();
            EXPECT_TRUE(parser.parse_package(followingFrame()));
            EXPECT_EQ(parser.queued(), 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PackageParserMalformed, testing::ValuesIn(malformedCases()),
                         CaseName());

TEST(PackageParser, ConfiguredBodyLimitIsTheLargestLengthAccepted)
{
    PackageParser parser(16);
    EXPECT_TRUE(parser.parse_package(rawHeader(77, 88, 9999, 16)));
    EXPECT_EQ(parser.state(), PackageParser::ExpectBody);
    PackageParser strict(16);
    EXPECT_FALSE(strict.parse_package(rawHeader(77, 88, 9999, 17)));
    EXPECT_TRUE(strict.out_of_step());
    // Limits beyond the protocol's fall back to it.
    EXPECT_EQ(PackageParser(0).max_body_bytes(), 104857600);
    EXPECT_EQ(PackageParser(104857601).max_body_bytes(), 104857600);
}

TEST(PackageParser, EmptyChunkKeepsAPartialPackage)
{
    const QByteArray frame = rawFrame(R"({"k":"v"})");
    PackageParser parser;
    EXPECT_TRUE(parser.parse_package(frame.left(7)));
    EXPECT_EQ(parser.buffered_bytes(), 7);
    EXPECT_FALSE(parser.parse_package(QByteArray()));
    EXPECT_EQ(parser.buffered_bytes(), 7);
    EXPECT_TRUE(parser.parse_package(frame.mid(7)));
    ASSERT_EQ(parser.queued(), 1);
    EXPECT_EQ(parser.front()->body, (QJsonObject{{"k", "v"}}));
    EXPECT_EQ(parser.front()->bodyLength, frame.size() - 8);
    EXPECT_EQ(parser.front()->mark3, 9999);
}

} // namespace
