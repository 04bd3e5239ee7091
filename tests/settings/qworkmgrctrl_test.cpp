/*
 * Checks the store of work orders both in memory and in its JSON file. The store keeps two things
 * that may differ: an ordered list of names and a map from name to work order, plus the name of
 * the order in use. Most tests build a store through addWork or from a written file, act on it,
 * and then read the file or load it into a second store. Loading also asks the wheel controller
 * which models are trained, so the fixture registers them first. The last tests cover files that
 * are damaged or can't be written.
 */
#include "qworkmgrctrl.h"

#include "qtmessageguard.h"
#include "tempappdir.h"
#include "testwheelctrl.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <ostream>
#include <vector>

namespace {

// Relative to the application directory, which is a temporary one in these tests.
const QString kFile = QStringLiteral("user/WorkManager.json");

// QJsonObject returns its keys sorted, whatever order they were inserted or written in. The order
// of work orders can therefore live only in the "lists" array.
QStringList keysOf(const QJsonObject &object)
{
    return object.keys();
}

// A missing key or a value that is no array gives an empty list, and an entry that is no string
// gives an empty name, so a wrong type fails the comparison and doesn't crash the test.
QStringList strings(const QJsonValue &array)
{
    QStringList names;
    for (const QJsonValue name : array.toArray())
        names << name.toString();
    return names;
}

// The key is stored inside the item as well as being the name passed to addWork; the tests give
// both the same value.
WorkItem workItem(const QString &key, const QStringList &models, const QString &about = QString(), bool use = true)
{
    WorkItem item;
    item.key = key;
    item.DefectList = models;
    item.about = about;
    item.use = use;
    return item;
}

// A store on a library of trained models "m1", "m2", "轮毂A" and "NG" (always there) and
// the untrained "old", in an application directory of its own.
class QWorkMgrCtrlTest : public ::testing::Test
{
protected:
    // The false marks "old" as untrained, so loading must drop it although the controller knows
    // the model.
    void SetUp() override
    {
        for (const char *name : {"m1", "m2", "轮毂A"})
            ASSERT_TRUE(wheelCtrl.addModel(QString::fromUtf8(name)));
        ASSERT_TRUE(wheelCtrl.addModel(QStringLiteral("old"), false));
    }

    // Always a new store, so whatever it holds came from the file and not from the memory of the
    // store that saved it.
    std::unique_ptr<QWorkMgrCtrl> loadedStore()
    {
        auto store = std::make_unique<QWorkMgrCtrl>(&wheelCtrl);
        store->loadWorkOrders();
        return store;
    }
    void writeFile(const QJsonObject &object) const { appDir.writeFile(kFile, QJsonDocument(object).toJson()); }
    QJsonObject fileObject() const { return QJsonDocument::fromJson(appDir.readFile(kFile)).object(); }
    bool fileExists() const { return QFileInfo::exists(appDir.filePath(kFile)); }
    // A store listing A B C D, each with no models, saved nowhere yet.
    std::unique_ptr<QWorkMgrCtrl> storeABCD()
    {
        auto store = std::make_unique<QWorkMgrCtrl>(&wheelCtrl);
        for (const char *name : {"A", "B", "C", "D"})
            store->addWork(QLatin1String(name), workItem(QLatin1String(name), {}));
        return store;
    }

    TempAppDir appDir;
    TestWheelCtrl wheelCtrl;
};

TEST_F(QWorkMgrCtrlTest, SavesTheFileWithItsKeysValuesAndOrder)
{
    QWorkMgrCtrl store(&wheelCtrl);
    // The names are added in an order that is not the sorted one: "lists" must keep 乙单, 甲单, A,
    // while the keys of "items" come out as A, 乙单, 甲单.
    ASSERT_TRUE(store.addWork(QStringLiteral("乙单"), workItem(QStringLiteral("乙单"), {"m2", "NG", "m1"}, "夜班 <b>")));
    ASSERT_TRUE(store.addWork(QStringLiteral("甲单"), workItem(QStringLiteral("甲单"), {"轮毂A"}, QString(), false)));
    ASSERT_TRUE(store.addWork(QStringLiteral("A"), workItem(QStringLiteral("A"), {})));
    store.setCurrentWork(QStringLiteral("甲单"));
    ASSERT_TRUE(store.saveWorkOrders());

    const QByteArray bytes = appDir.readFile(kFile);
    // Indented UTF-8 text: Chinese names stand as they are, not escaped.
    EXPECT_TRUE(bytes.contains(QStringLiteral("\n    \"DefectUse\": \"甲单\"").toUtf8())) << bytes.constData();
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    EXPECT_EQ(keysOf(object), (QStringList{"DefectUse", "items", "lists"}));
    EXPECT_EQ(object.value("DefectUse").toString(), QStringLiteral("甲单"));
    EXPECT_EQ(strings(object.value("lists")), (QStringList{"乙单", "甲单", "A"}));
    const QJsonObject items = object.value("items").toObject();
    EXPECT_EQ(keysOf(items), (QStringList{"A", "乙单", "甲单"}));
    const QJsonObject second = items.value(QStringLiteral("乙单")).toObject();
    EXPECT_EQ(keysOf(second), (QStringList{"DefectList", "about", "key", "use"}));
    EXPECT_EQ(second.value("key").toString(), QStringLiteral("乙单"));
    EXPECT_EQ(strings(second.value("DefectList")), (QStringList{"m2", "NG", "m1"}));
    EXPECT_EQ(second.value("about").toString(), QStringLiteral("夜班 <b>"));
    EXPECT_TRUE(second.value("use").isBool());
    EXPECT_TRUE(second.value("use").toBool());
    // The default of true makes a missing value fail here; only a stored false passes.
    EXPECT_FALSE(items.value(QStringLiteral("甲单")).toObject().value("use").toBool(true));

    const auto loaded = loadedStore();
    EXPECT_EQ(loaded->workList(), (QStringList{"乙单", "甲单", "A"}));
    EXPECT_EQ(loaded->currentWork(), QStringLiteral("甲单"));
    EXPECT_EQ(loaded->currentModels(), QStringList{"轮毂A"});
    const WorkItem *back = loaded->getWork(QStringLiteral("乙单"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->DefectList, (QStringList{"m2", "NG", "m1"}));
    EXPECT_EQ(back->about, QStringLiteral("夜班 <b>"));
    EXPECT_FALSE(loaded->getWork(QStringLiteral("甲单"))->use);
    // Saving what was loaded gives the same file.
    ASSERT_TRUE(loaded->saveWorkOrders());
    // Compared byte for byte, so loading and saving again must neither add, drop nor reorder
    // anything.
    EXPECT_EQ(appDir.readFile(kFile), bytes);
}

TEST_F(QWorkMgrCtrlTest, LoadingKeepsOnlyTrainedModelsAndFillsWhatIsMissing)
{
    QJsonObject items;
    // Each entry lacks something different: B has no "use" at all, A has a text where a boolean
    // belongs, and C is a number instead of an object. The first two count as in use, and C still
    // gets an entry, with an empty key.
    items.insert("B", QJsonObject{{"key", "B"}, {"DefectList", QJsonArray{"m1", "old", "gone", "m1"}}});
    items.insert("A", QJsonObject{{"key", "A"}, {"use", "yes"}, {"DefectList", QJsonArray{"m2"}}});
    items.insert("C", QJsonValue(42));
    writeFile(QJsonObject{{"items", items}});

    const auto store = loadedStore();
    const WorkItem *b = store->getWork("B");
    ASSERT_NE(b, nullptr);
    // Untrained and unknown models drop out; duplicates stay.
    EXPECT_EQ(b->DefectList, (QStringList{"m1", "m1"}));
    EXPECT_TRUE(b->use);
    EXPECT_TRUE(store->getWork("A")->use);
    ASSERT_NE(store->getWork("C"), nullptr);
    EXPECT_TRUE(store->getWork("C")->key.isEmpty());
    // No "lists": the first workList fills the order by name.
    EXPECT_EQ(store->workList(), (QStringList{"A", "B", "C"}));
    // No "DefectUse": the first work order by name stands in.
    EXPECT_TRUE(store->currentWork().isEmpty());
    EXPECT_EQ(store->currentModels(), QStringList{"m2"});
    EXPECT_TRUE(store->damageNotice().isEmpty());
    ASSERT_TRUE(store->saveWorkOrders());
    // The order filled in by workList is saved too, so the next load finds a list.
    EXPECT_EQ(strings(fileObject().value("lists")), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(strings(fileObject().value("items").toObject().value("B").toObject().value("DefectList")),
              (QStringList{"m1", "m1"}));
}

TEST_F(QWorkMgrCtrlTest, ListedNamesAndStoredWorkOrdersNeedNotMatch)
{
    QJsonObject items;
    items.insert("A", QJsonObject{{"key", "A"}, {"DefectList", QJsonArray{"m1"}}});
    items.insert("hidden", QJsonObject{{"key", "hidden"}});
    // "ghost" is listed without a work order and "hidden" is a work order without a place in the
    // list. Loading must repair neither.
    writeFile(QJsonObject{{"lists", QJsonArray{"A", "ghost"}}, {"items", items}, {"DefectUse", "ghost"}});

    const auto store = loadedStore();
    EXPECT_EQ(store->workList(), (QStringList{"A", "ghost"}));
    EXPECT_EQ(store->getWork("ghost"), nullptr);
    EXPECT_NE(store->getWork("hidden"), nullptr);
    // The order in use names no work order.
    EXPECT_TRUE(store->currentModels().isEmpty());
    ASSERT_TRUE(store->saveWorkOrders());
    // Saving makes up no work order for ghost, and hidden isn't lost for being unlisted.
    EXPECT_EQ(keysOf(fileObject().value("items").toObject()), (QStringList{"A", "hidden"}));

    // Adding the stored but unlisted name lists it and keeps the stored work order.
    EXPECT_FALSE(store->addWork("hidden", workItem("hidden", {"m1"})));
    EXPECT_EQ(store->workList(), (QStringList{"A", "ghost", "hidden"}));
    EXPECT_TRUE(store->getWork("hidden")->DefectList.isEmpty());
}

// One move in the list A B C D. The target is a gap between entries, counted before the moved name
// is taken out, as a drop in a list view reports it.
struct MoveCase
{
    int from;
    int to;
    QStringList expected;
    bool saved;
};

TEST_F(QWorkMgrCtrlTest, MoveWorkPutsTheNameWhereTheDropPositionPoints)
{
    // From 0 to 2 puts A into the gap before C, which is index 1 once A is taken out: B A C D.
    // From 1 to 2 is the gap right behind B, so nothing moves, but the file is still saved. Gap 4
    // is the end of the list; 5 lies beyond it, so that move is refused and nothing is written.
    const std::vector<MoveCase> cases = {
        {0, 2, {"B", "A", "C", "D"}, true}, {3, 1, {"A", "D", "B", "C"}, true},
        {0, 4, {"B", "C", "D", "A"}, true}, {1, 2, {"A", "B", "C", "D"}, true},
        {3, 0, {"D", "A", "B", "C"}, true}, {0, 5, {"A", "B", "C", "D"}, false},
    };
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " to " << c.to);
        // A file left by the previous case would make a move that saved nothing look saved.
        QFile::remove(appDir.filePath(kFile));
        const auto store = storeABCD();
        store->moveWork(c.from, c.to);
        EXPECT_EQ(store->workList(), c.expected);
        EXPECT_EQ(fileExists(), c.saved);
        if (c.saved) {
            EXPECT_EQ(strings(fileObject().value("lists")), c.expected);
        }
    }
}

TEST_F(QWorkMgrCtrlTest, AddAndRemoveKeepTheListAndTheMapApart)
{
    auto store = storeABCD();
    // A name already there is refused, and the stored work order keeps its empty model list
    // instead of taking m1 from the new one.
    EXPECT_FALSE(store->addWork("A", workItem("A", {"m1"})));
    EXPECT_EQ(store->workList(), (QStringList{"A", "B", "C", "D"}));
    EXPECT_TRUE(store->getWork("A")->DefectList.isEmpty());

    store->setCurrentWork("B");
    EXPECT_TRUE(store->removeWork("B"));
    EXPECT_FALSE(store->removeWork("B"));
    EXPECT_EQ(store->workList(), (QStringList{"A", "C", "D"}));
    // Removing the work order in use doesn't choose another one: the name stays, although nothing
    // is stored under it any more.
    EXPECT_EQ(store->currentWork(), QStringLiteral("B"));
}

TEST_F(QWorkMgrCtrlTest, RenamingFollowsInTheListTheMapAndTheOrderInUse)
{
    QWorkMgrCtrl store(&wheelCtrl);
    store.addWork("A", workItem("A", {"m1"}, "first"));
    // This name begins with the one that is renamed, so a match on part of a name would change it
    // too.
    store.addWork("AB", workItem("AB", {"m2"}));
    store.setCurrentWork("A");

    EXPECT_FALSE(store.modifyWork("missing", workItem("X", {})));
    ASSERT_TRUE(store.modifyWork("A", workItem("C", {"m1"}, "renamed")));
    // The new name takes the place of the old one in the list; it isn't appended at the end.
    EXPECT_EQ(store.workList(), (QStringList{"C", "AB"}));
    EXPECT_EQ(store.getWork("A"), nullptr);
    ASSERT_NE(store.getWork("C"), nullptr);
    EXPECT_EQ(store.getWork("C")->about, QStringLiteral("renamed"));
    EXPECT_EQ(store.getWork("AB")->key, QStringLiteral("AB"));
    EXPECT_EQ(store.currentWork(), QStringLiteral("C"));
    EXPECT_EQ(store.currentModels(), QStringList{"m1"});
    ASSERT_TRUE(store.saveWorkOrders());
    EXPECT_EQ(fileObject().value("DefectUse").toString(), QStringLiteral("C"));

    // Renaming another work order leaves the one in use alone.
    ASSERT_TRUE(store.modifyWork("AB", workItem("B", {"m2"})));
    EXPECT_EQ(store.currentWork(), QStringLiteral("C"));
}

TEST_F(QWorkMgrCtrlTest, RemoveDefectTakesTheModelOutOfEveryWorkOrder)
{
    QWorkMgrCtrl store(&wheelCtrl);
    // The list holds m1 twice, and both entries must go, not just the first.
    store.addWork("A", workItem("A", {"m1", "m2", "m1"}));
    store.addWork("B", workItem("B", {"m1"}));
    EXPECT_TRUE(store.removeDefect("m1"));
    EXPECT_EQ(store.getWork("A")->DefectList, QStringList{"m2"});
    EXPECT_TRUE(store.getWork("B")->DefectList.isEmpty());
}

TEST_F(QWorkMgrCtrlTest, AMissingFileGivesAnEmptyStore)
{
    const QtMessageGuard guard{{QStringLiteral("QObject::")}};
    const auto store = loadedStore();
    EXPECT_TRUE(store->workList().isEmpty());
    EXPECT_TRUE(store->currentModels().isEmpty());
    // The guard collects Qt messages while it lives, so it has to be made before the store is
    // loaded.
    EXPECT_TRUE(guard.messages().join('\n').contains(QStringLiteral("Couldn't open save file.")));
    // A missing file is normal for a new station: it gives a message but no entry in the
    // operator's log, unlike a damaged file.
    EXPECT_TRUE(wheelCtrl.logs.isEmpty());
}

// File contents that give no JSON object, either because they don't parse or because they hold
// something else.
struct DamagedFileCase
{
    const char *description;
    const char *text;
};

void PrintTo(const DamagedFileCase &c, std::ostream *out)
{
    *out << c.description;
}

// Joins the store fixture with the parameter, so each damaged text gets an application directory
// of its own.
class DamagedWorkOrderFile : public QWorkMgrCtrlTest, public ::testing::WithParamInterface<DamagedFileCase>
{
};

// A file that parsed but held no object used to read as empty, silently, and was overwritten
// by the next save.
TEST_P(DamagedWorkOrderFile, IsKeptAsideAndReported)
{
    const QByteArray damaged = GetParam().text;
    appDir.writeFile(kFile, damaged);
    const QtMessageGuard guard{{QStringLiteral("QObject::")}};
    const auto store = loadedStore();

    EXPECT_TRUE(store->workList().isEmpty());
    // The kept file has the old name followed by ".bad-" and a time of 14 digits, year to second.
    // The parse below fails if the suffix has any other form.
    const QStringList aside = QDir(appDir.filePath("user")).entryList({"WorkManager.json.bad-*"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(QDateTime::fromString(aside.at(0).mid(QStringLiteral("WorkManager.json.bad-").size()),
                                      QStringLiteral("yyyyMMddhhmmss"))
                    .isValid())
        << aside.at(0).toStdString();
    EXPECT_EQ(appDir.readFile("user/" + aside.at(0)), damaged);
    // The file was moved, not copied: the old name is free, so a later save can't destroy the
    // damaged content.
    EXPECT_FALSE(fileExists());
    EXPECT_FALSE(guard.messages().isEmpty());
    ASSERT_EQ(wheelCtrl.logs.size(), 1);
    EXPECT_EQ(wheelCtrl.logs.at(0).type, 4);
    EXPECT_TRUE(wheelCtrl.logs.at(0).message.contains(aside.at(0)));
    EXPECT_EQ(store->damageNotice(), wheelCtrl.logs.at(0).message) << "the operator is told the same";

    // The next save writes a new file and leaves the damaged one where it was put.
    store->addWork("N", workItem("N", {}));
    ASSERT_TRUE(store->saveWorkOrders());
    EXPECT_EQ(strings(fileObject().value("lists")), QStringList{"N"});
    EXPECT_EQ(appDir.readFile("user/" + aside.at(0)), damaged);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedWorkOrderFile,
                         ::testing::Values(DamagedFileCase{"text that does not parse",
                                                           "{\"lists\": [\"A\", \"B\"], \"items\": {"},
                                           DamagedFileCase{"an array", "[1,2,3]"},
                                           DamagedFileCase{"a string", "\"x\""}, DamagedFileCase{"a number", "5"}));

TEST_F(QWorkMgrCtrlTest, ADamagedFileThatCannotBeKeptAsideIsNeverSavedOver)
{
    const QByteArray damaged = "not json";
    appDir.writeFile(kFile, damaged);
    // Every name the next seconds could give the kept file is taken already.
    const QDateTime now = QDateTime::currentDateTime();
    // Folders stand in for files kept earlier. The suffix changes once a second, so 30 of them
    // cover the half minute from now, far longer than the load needs.
    for (int second = 0; second < 30; ++second)
        appDir.makeDir("user/WorkManager.json.bad-" + now.addSecs(second).toString("yyyyMMddhhmmss"));
    const QtMessageGuard guard{{QStringLiteral("QObject::")}};
    const auto store = loadedStore();

    store->addWork("N", workItem("N", {}));
    EXPECT_FALSE(store->saveWorkOrders());
    // Dropping the only name behind itself changes no order but normally saves, so this is a
    // second way to the file besides saveWorkOrders. Both must leave it alone.
    store->moveWork(0, 1);
    EXPECT_EQ(appDir.readFile(kFile), damaged);
    // The one entry comes from the load; the two refused saves add none.
    ASSERT_EQ(wheelCtrl.logs.size(), 1);
    EXPECT_EQ(wheelCtrl.logs.at(0).type, 4);
}

TEST_F(QWorkMgrCtrlTest, AFailedSaveIsReportedAndKeepsTheStore)
{
    // Without its folder the file can't be opened for writing, and saving doesn't create the
    // folder again. The store is filled in memory only, so the names must survive the failure.
    QDir(appDir.filePath("user")).removeRecursively();
    const QtMessageGuard guard{{QStringLiteral("QObject::")}};
    auto store = storeABCD();
    EXPECT_FALSE(store->saveWorkOrders());
    EXPECT_TRUE(guard.messages().join('\n').contains(QStringLiteral("Coundn't open save file.")));
    EXPECT_EQ(store->workList(), (QStringList{"A", "B", "C", "D"}));
}

} // namespace
