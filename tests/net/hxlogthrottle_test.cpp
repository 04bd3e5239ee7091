/*
 * Checks that a repeated log line passes once per key and interval, and that the next one to pass
 * tells how many were held back. The tests wait out a real 200 ms interval, so the calls before
 * each wait must fit inside it.
 */
#include "hxlogthrottle.h"

#include "qtmessageguard.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(LogThrottle, OneLinePerKeyAndIntervalWithTheCountOfThoseHeldBack)
{
    hxLogThrottle throttle(200);
    // Starts at -1 so that the 0 expected below must have been written by allow().
    int heldBack = -1;
    EXPECT_TRUE(throttle.allow("10.0.0.1", &heldBack));
    EXPECT_EQ(heldBack, 0);
    for (int i = 0; i < 50; ++i)
        EXPECT_FALSE(throttle.allow("10.0.0.1", &heldBack));
    // Another key has a line of its own.
    EXPECT_TRUE(throttle.allow("10.0.0.2", &heldBack));
    EXPECT_EQ(heldBack, 0);
    QTest::qWait(250);
    EXPECT_TRUE(throttle.allow("10.0.0.1", &heldBack));
    EXPECT_EQ(heldBack, 50);
    EXPECT_FALSE(throttle.allow("10.0.0.1", &heldBack));
}

TEST(LogThrottle, WarningsOfAFloodCostOneLinePerPeerAndKindAndTellTheCount)
{
    hxLogThrottle throttle(200);
    QtMessageGuard guard({"never watched"});
    // Two sources warn about one peer, so 200 calls leave two lines.
    for (int i = 0; i < 100; ++i) {
        throttle.warn("NQTcpServer::incomingConnection", "10.0.0.1", "refused");
        throttle.warn("nqClientSession", "10.0.0.1", "handshake failed");
    }
    EXPECT_EQ(guard.messages().size(), 2);
    QTest::qWait(250);
    throttle.warn("NQTcpServer::incomingConnection", "10.0.0.1", "refused");
    ASSERT_EQ(guard.messages().size(), 3);
    // The first of the 100 warnings was printed, which leaves 99.
    EXPECT_TRUE(guard.messages().back().contains("refused (99 more about 10.0.0.1 held back)"))
        << guard.messages().back().toStdString();
}

TEST(LogThrottle, ZeroIntervalLetsEveryLineThrough)
{
    hxLogThrottle throttle(0);
    int heldBack = -1;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(throttle.allow("peer", &heldBack));
}

} // namespace
