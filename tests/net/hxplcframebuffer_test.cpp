/*
 * Feeds byte streams to the frame buffer in various chunks and compares the frames it returns,
 * each running from "CA" to the next '#'. Fixed tables cover noise and split frames, and random
 * streams are checked against a simple whole-stream parser. The remaining tests go past the byte
 * cap, where the buffer must drop noise without losing complete frames or the start of the last
 * one. Most tests also check size(), the bytes still held.
 */
#include "hxplcframebuffer.h"

#include <gtest/gtest.h>

#include <QByteArrayList>

#include <random>
#include <string>

namespace {

QByteArrayList takeAll(hxPlcFrameBuffer &buffer)
{
    QByteArrayList frames;
    for (const QByteArray &frame : buffer.takeFrames())
        frames.append(frame);
    return frames;
}

// Plainly correct framing of a whole stream at once: from each "CA" to the next '#'.
QByteArrayList referenceFrames(const QByteArray &stream)
{
    QByteArrayList frames;
    int i = 0;
    // The bound leaves room to read the byte after i, so a lone 'C' at the end starts no frame.
    while (i + 1 < stream.size()) {
        if (stream[i] == 'C' && stream[i + 1] == 'A') {
            int j = i + 2;
            while (j < stream.size() && stream[j] != '#')
                ++j;
            // Without a '#' after this start there is none for a later start either, so the search
            // can end.
            if (j == stream.size())
                break;
            // In "xyCA;1;3;#" the start is i = 2 and the '#' is at j = 9, which gives 8 bytes
            // including the '#'. The search goes on at 10.
            frames.append(stream.mid(i, j - i + 1));
            i = j + 1;
        } else {
            ++i;
        }
    }
    return frames;
}

// The description is printed with a failure and isn't part of the test name, so it may contain
// spaces.
struct ChunkCase
{
    const char *description;
    std::vector<QByteArray> chunks; // appended one by one, frames taken after each
    QByteArrayList frames;          // every frame taken, in order
    int leftOver;                   // bytes still held at the end
};

void PrintTo(const ChunkCase &c, std::ostream *os)
{
    *os << c.description;
}

class FrameBufferChunks : public ::testing::TestWithParam<ChunkCase>
{
};

TEST_P(FrameBufferChunks, TakesTheFramesOfTheStream)
{
    const ChunkCase &c = GetParam();
    hxPlcFrameBuffer buffer;
    QByteArrayList frames;
    for (const QByteArray &chunk : c.chunks) {
        buffer.append(chunk);
        frames += takeAll(buffer);
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(buffer.size(), c.leftOver);
}

// A 'C' at the end of a chunk is held because the 'A' may come next; if something else follows, it
// is noise. A second "CA" before the '#' doesn't start a new frame but belongs to the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameBufferChunks,
    ::testing::Values(
        ChunkCase{"one frame", {"CA;1;2;#"}, {"CA;1;2;#"}, 0},
        ChunkCase{"noise before a frame goes in one pass", {"xyCA;1;3;#"}, {"CA;1;3;#"}, 0},
        ChunkCase{"every frame of one read in one pass", {"CA;1;1;#CA;1;2;#"}, {"CA;1;1;#", "CA;1;2;#"}, 0},
        ChunkCase{"frame without end waits", {"CA;1;3", ";#"}, {"CA;1;3;#"}, 0},
        ChunkCase{"split right after C", {"zzC", "A;1;4;#"}, {"CA;1;4;#"}, 0},
        ChunkCase{"lone C then noise is dropped", {"C", "x", "CA;1;5;#"}, {"CA;1;5;#"}, 0},
        ChunkCase{"A without C is noise", {"A;1;6;#"}, {}, 0},
        ChunkCase{"unfinished frame holds a later one", {"CA;1;CA;1;2;#"}, {"CA;1;CA;1;2;#"}, 0},
        ChunkCase{"only noise leaves nothing", {"abc#;;#"}, {}, 0},
        ChunkCase{"trailing start is kept", {"CA;2;0;#C"}, {"CA;2;0;#"}, 1}));

TEST(FrameBuffer, SplitAtEveryPositionGivesTheSameFrames)
{
    const QByteArray stream("xyCA;1;3;#CA;2;0;#qC");
    const QByteArrayList expected{"CA;1;3;#", "CA;2;0;#"};
    // Both ends are included, so the buffer is also given an empty chunk before and after the
    // whole stream.
    for (int split = 0; split <= stream.size(); ++split) {
        SCOPED_TRACE(split);
        hxPlcFrameBuffer buffer;
        buffer.append(stream.left(split));
        QByteArrayList frames = takeAll(buffer);
        buffer.append(stream.mid(split));
        frames += takeAll(buffer);
        EXPECT_EQ(frames, expected);
        EXPECT_EQ(buffer.size(), 1); // the final C may begin a frame
    }
}

TEST(FrameBuffer, RandomChunkingMatchesTheWholeStream)
{
    std::mt19937 random(20240611);
    // Few letters, mostly those of the frame syntax, so that starts, ends and broken starts occur
    // often. The fixed seed repeats the same streams on every run.
    const std::string alphabet = "CA#;1x";
    std::uniform_int_distribution<int> letter(0, int(alphabet.size()) - 1);
    std::uniform_int_distribution<int> chunkSize(0, 9);
    std::bernoulli_distribution takeNow(0.5);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        QByteArray stream;
        for (int i = 0; i < 300; ++i)
            stream.append(alphabet[size_t(letter(random))]);

        hxPlcFrameBuffer buffer;
        QByteArrayList frames;
        for (int at = 0; at < stream.size();) {
            // May be 0, which appends nothing, or reach past the end, where mid() returns what is
            // left.
            const int size = chunkSize(random);
            buffer.append(stream.mid(at, size));
            at += size;
            if (takeNow(random))
                frames += takeAll(buffer);
        }
        // Collects what was appended after the last random take.
        frames += takeAll(buffer);
        EXPECT_EQ(frames, referenceFrames(stream));
    }
}

TEST(FrameBuffer, UnendedFramePastTheCapIsDroppedAndTheNextFrameIsTaken)
{
    hxPlcFrameBuffer buffer;
    buffer.append("CA;1;");
    // Together with the five bytes before it this exceeds the cap and has no '#', so the start
    // must be given up. If it were kept, the next frame would be swallowed as its continuation.
    buffer.append(QByteArray(hxPlcFrameBuffer::kMaxBytes, 'x'));
    EXPECT_LE(buffer.size(), hxPlcFrameBuffer::kMaxBytes);
    EXPECT_TRUE(takeAll(buffer).isEmpty());
    buffer.append("CA;1;7;#");
    EXPECT_EQ(takeAll(buffer), QByteArrayList{"CA;1;7;#"});
}

TEST(FrameBuffer, AtTheCapKeepsFromTheLastFrameStart)
{
    struct Case
    {
        const char *description;
        QByteArray tail; // appended after a full buffer of noise
        QByteArray rest; // what finishes the frame
        QByteArray frame;
        int held;        // bytes of an unfinished frame held after the tail
    };
    const std::vector<Case> cases{
        {"unfinished frame at the end", "CA;1;7", ";#", "CA;1;7;#", 6},
        {"complete frame at the end", "CA;1;8;#", "", "CA;1;8;#", 0},
        {"only the C of a frame at the end", "C", "A;1;9;#", "CA;1;9;#", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        hxPlcFrameBuffer buffer;
        buffer.append(QByteArray(hxPlcFrameBuffer::kMaxBytes, 'x') + c.tail);
        // Checked before any frame is taken: a complete frame at the end already counts as 0 held
        // bytes, yet takeAll() below must still return it.
        EXPECT_EQ(buffer.size(), c.held);
        buffer.append(c.rest);
        EXPECT_EQ(takeAll(buffer), QByteArrayList{c.frame});
    }
}

TEST(FrameBuffer, BurstOfCompleteFramesPastTheCapKeepsEveryFrame)
{
    // 160 KB of triggers in one read, ending in an unfinished frame.
    QByteArray burst;
    QByteArrayList expected;
    // Each frame is 8 bytes, as the number has one digit, so the loop builds 20480 frames.
    for (int camera = 0; burst.size() < 160 * 1024; ++camera) {
        const QByteArray frame = "CA;1;" + QByteArray::number(camera % 8) + ";#";
        burst += frame;
        expected += frame;
    }
    hxPlcFrameBuffer buffer;
    buffer.append(burst + "CA;1;");
    EXPECT_EQ(takeAll(buffer), expected);
    // Completes the five bytes left from the burst, which shows that the unfinished tail survived
    // as well.
    buffer.append("3;#");
    EXPECT_EQ(takeAll(buffer), QByteArrayList{"CA;1;3;#"});
}

TEST(FrameBuffer, NeverHoldsMoreThanTheCap)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> chunkSize(1, 20000);
    std::uniform_int_distribution<int> letter(0, 3);
    // Without a '#' no frame can ever end, while "CA" turns up often, so the buffer is under
    // constant pressure to hold on to data.
    const char letters[] = {'C', 'A', ';', 'x'};
    hxPlcFrameBuffer buffer;
    for (int i = 0; i < 100; ++i) {
        QByteArray chunk(chunkSize(random), '\0');
        for (char &byte : chunk)
            byte = letters[letter(random)];
        buffer.append(chunk);
        // Checked after every append, so the cap must hold at once and not only when frames are
        // taken.
        ASSERT_LE(buffer.size(), hxPlcFrameBuffer::kMaxBytes);
    }
}

} // namespace
