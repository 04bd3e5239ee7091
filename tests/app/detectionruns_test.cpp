// The recognition runs that hold the model library and freeze the work order's model list.
#include "appconstants.h"
#include "detectionruns.h"
#include "modelmanager.h"
#include "qtmessageguard.h"
#include "tempappdir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DetectionRunsTest : public AppDirTest
{
protected:
    void SetUp() override
    {
        appDir.makeDir(QStringLiteral("user"));
        library = std::make_unique<ModelManager>(appDir.path());
        ASSERT_TRUE(library->initModels());
        runs.setLibrary(library.get());
    }

    void TearDown() override { runs.setLibrary(nullptr); }

    qint64 now = 1000;
    QStringList workModels{QStringLiteral("A12")};
    std::unique_ptr<ModelManager> library;
    // Members are constructed in the order of declaration, so the list and the clock value exist
    // before this object takes them. It changes workModels itself, and its time moves only when a
    // test adds to now.
    DetectionRuns runs{workModels, [this] { return now; }};
};

TEST_F(DetectionRunsTest, EachRunHoldsTheLibraryUntilItEnds)
{
    runs.begin();
    runs.begin();
    EXPECT_EQ(runs.running(), 2);
    EXPECT_TRUE(library->changesHeld());
    QtMessageGuard refusals{{"never watched"}};
    EXPECT_FALSE(library->addModelByName(QStringLiteral("B7"))) << "no change while a run reads the library";

    // Two runs took the hold, so the first end() leaves the library held and only the second lets
    // a new model in.
    runs.end();
    EXPECT_TRUE(library->changesHeld());
    runs.end();
    EXPECT_FALSE(library->changesHeld());
    EXPECT_TRUE(library->addModelByName(QStringLiteral("B7")));
}

TEST_F(DetectionRunsTest, ListWaitsForTheEndOfTheLastRunAndTheLatestWins)
{
    // With no run counted, the list is replaced at once and assign() returns true.
    EXPECT_TRUE(runs.assign({QStringLiteral("B7")}));
    EXPECT_EQ(workModels, QStringList{QStringLiteral("B7")});

    runs.begin();
    runs.begin();
    EXPECT_FALSE(runs.assign({QStringLiteral("C3")}));
    // This list replaces the waiting one, so C3 never reaches workModels.
    EXPECT_FALSE(runs.assign({QStringLiteral("D4"), QStringLiteral("E5")}));
    EXPECT_EQ(workModels, QStringList{QStringLiteral("B7")});
    EXPECT_FALSE(runs.end());
    EXPECT_EQ(workModels, QStringList{QStringLiteral("B7")}) << "one run still reads the list";
    // The last run to end puts the waiting list in place, which is what the true result reports.
    EXPECT_TRUE(runs.end());
    EXPECT_EQ(workModels, (QStringList{QStringLiteral("D4"), QStringLiteral("E5")}));
    EXPECT_FALSE(runs.end()) << "nothing waits any more";
}

TEST_F(DetectionRunsTest, EndWithoutARunChangesNothing)
{
    QtMessageGuard messages;
    EXPECT_FALSE(runs.end());
    EXPECT_EQ(runs.running(), 0);
    EXPECT_FALSE(library->changesHeld());
    EXPECT_TRUE(messages.messages().isEmpty()) << "no hold is released that was not taken";
}

TEST_F(DetectionRunsTest, ARunUnansweredPastTheTimeOutStopsCountingAndTheListFollows)
{
    runs.begin();
    now += 4000;
    runs.begin();
    EXPECT_FALSE(runs.assign({QStringLiteral("C3")}));

    // The runs began at 1000 and 5000. The clock now stands at 1000 plus the time-out, so the
    // first run's age equals the time-out and the second's is 4000 less.
    now += App::kRunAnswerTimeoutMs - 4000;
    EXPECT_FALSE(runs.expire()) << "exactly at the time-out the first run still counts";
    EXPECT_EQ(runs.running(), 2);
    now += 1;
    {
        QtMessageGuard warning{{"never watched"}};
        // The first run is dropped with one message, but the result is false because the second
        // run still counts and C3 has to wait.
        EXPECT_FALSE(runs.expire());
        EXPECT_EQ(warning.messages().size(), 1);
    }
    EXPECT_EQ(runs.running(), 1);
    EXPECT_TRUE(library->changesHeld());
    now += 4000;
    QtMessageGuard warning{{"never watched"}};
    // The second run's age is now the time-out plus 1. With no run left, expire() puts C3 in place
    // and returns true, as the last end() would.
    EXPECT_TRUE(runs.expire());
    EXPECT_EQ(runs.running(), 0);
    EXPECT_FALSE(library->changesHeld());
    EXPECT_EQ(workModels, QStringList{QStringLiteral("C3")});
}

TEST_F(DetectionRunsTest, DetachingTheLibraryReleasesTheHoldsOfRunsThatStillCount)
{
    runs.begin();
    // Detaching gives back the hold of the run that still counts, so the end() below has none left
    // to release.
    runs.setLibrary(nullptr);
    EXPECT_FALSE(library->changesHeld());
    QtMessageGuard messages;
    runs.end();
    EXPECT_TRUE(messages.messages().isEmpty()) << "a run that holds nothing releases nothing";
    runs.setLibrary(library.get());
}

} // namespace
