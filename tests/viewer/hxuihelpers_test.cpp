/*
 * Tests a set of free helper functions for text, polygons, directory searches, combo boxes, list
 * and table widgets, layouts, pixmaps and graphics items. Many tests run a table of cases with a
 * trace label that names the failing row. Several helpers take a list or layout pointer by
 * reference and rewrite it, so those tests check that argument as well as the return value. Null
 * widgets and rows out of range are passed in on purpose, and the helpers answer with -1, false, a
 * null pointer or no effect.
 */
#include "hxuihelpers.h"

#include "widgettestkit.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QSet>
#include <QSpacerItem>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <vector>

namespace {

class HxUiHelpersTest : public WidgetTest
{
};

struct ContainsCase
{
    QStringList list;
    QString text;
    bool anyOfInText;    // containsAnyOf(list, text)
    bool entryHasText;   // anyEntryContains(text, list)
};

TEST_F(HxUiHelpersTest, SubstringSearchesInBothDirections)
{
    // In the first case "x" is part of "xyz", but no entry contains the whole of "xyz", so the two
    // searches differ. The upper case "X" finds nothing, as both compare case sensitively, and an
    // empty list never matches.
    const std::vector<ContainsCase> cases = {
        {{"abc", "x"}, "xyz", true, false},
        {{"abc", "x"}, "b", false, true},
        {{"abc", "x"}, "X", false, false},
        {{}, "xyz", false, false},
        {{"Detect"}, "Detect_1", true, false},
        {{"Detect_1"}, "Detect", false, true},
    };
    for (const ContainsCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.list.join('|').toStdString() << " / " << c.text.toStdString());
        EXPECT_EQ(containsAnyOf(c.list, c.text), c.anyOfInText);
        EXPECT_EQ(anyEntryContains(c.text, c.list), c.entryHasText);
    }
}

struct TextCase
{
    QString text;
    QStringList words;
};

TEST_F(HxUiHelpersTest, SplitWordsGivesNoEmptyWordAtEitherEnd)
{
    // Any run of spaces, tabs and line ends counts as one separator. Text made of nothing else
    // gives an empty list, not a list with one empty word.
    const std::vector<TextCase> cases = {
        {"one two three", {"one", "two", "three"}},
        {"one two ", {"one", "two"}},
        {"  one\t\ttwo\n\n", {"one", "two"}},
        {"single", {"single"}},
        {"", {}},
        {" \t\n ", {}},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(splitWords(c.text), c.words);
    }
}

TEST_F(HxUiHelpersTest, RectTextNamesAndTimeIdentifiers)
{
    EXPECT_EQ(rectToText(QRectF(10, 20, 30.5, 40)), "10, 20, 30.5, 40");
    // Numbers are written with six significant digits, so 1234567 loses its last digit and changes
    // to exponent form, while 0.000125 is still written out.
    EXPECT_EQ(rectToText(QRectF(-1.25, 0, 1234567, 0.000125)), "-1.25, 0, 1.23457e+06, 0.000125");
    // The base name ends at the first dot of the file name, so "hub.model.jpg" gives "hub" and a
    // name that begins with a dot gives an empty text.
    EXPECT_EQ(baseNameOfPath("/data/pattern/hub.model.jpg"), "hub");
    EXPECT_EQ(baseNameOfPath("plain"), "plain");
    EXPECT_EQ(baseNameOfPath("dir/.hidden"), "");

    // The identifier is the current time in milliseconds, which a test cannot know beforehand, so
    // it is read back as hexadecimal and must lie between two clock readings.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const QString id = hexTimeId();
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    EXPECT_EQ(id, id.toLower());
    EXPECT_FALSE(id.startsWith("0x"));
    bool ok = false;
    const qint64 value = id.toLongLong(&ok, 16);
    ASSERT_TRUE(ok);
    EXPECT_GE(value, before);
    EXPECT_LE(value, after);
}

struct CentroidCase
{
    const char *name;
    QPolygonF polygon;
    QPointF centre;
};

TEST_F(HxUiHelpersTest, PolygonCentroidIsTheMeanAndFiniteForEveryPolygon)
{
    // The result is the mean of the points and not the centre of the area. In the closed outline x
    // is (0 + 4 + 4 + 0 + 0) / 5 = 1.6, where the area centre would be 2. An area formula would
    // also divide by zero for a line or a single point; here only the empty polygon needs its own
    // answer, (0, 0).
    const std::vector<CentroidCase> cases = {
        {"rectangle corners", QPolygonF({{0, 0}, {4, 0}, {4, 2}, {0, 2}}), {2, 1}},
        {"closed outline counts its first point twice", QPolygonF({{0, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}}), {1.6, 0.8}},
        {"one point", QPolygonF({{3, -7}}), {3, -7}},
        {"all points equal", QPolygonF({{5, 5}, {5, 5}, {5, 5}}), {5, 5}},
        {"points on a line", QPolygonF({{0, 0}, {2, 2}, {4, 4}}), {2, 2}},
        {"empty", QPolygonF(), {0, 0}},
    };
    for (const CentroidCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QPointF centre = polygonCentroid(c.polygon);
        ASSERT_TRUE(std::isfinite(centre.x()) && std::isfinite(centre.y()));
        EXPECT_NEAR(centre.x(), c.centre.x(), 1e-12);
        EXPECT_NEAR(centre.y(), c.centre.y(), 1e-12);
    }
}

// A directory tree made of files and folders named by relative paths.
class FileTree
{
public:
    explicit FileTree(const QStringList &files)
    {
        for (const QString &file : files) {
            const QString path = m_dir.filePath(file);
            // Opening a file for writing does not create missing folders, so the parents are made
            // first.
            QDir().mkpath(QFileInfo(path).path());
            QFile out(path);
            // The fatal ASSERT macros return from the function and cannot be used in a
            // constructor, so the failure is recorded and the loop goes on.
            if (!out.open(QIODevice::WriteOnly))
                ADD_FAILURE() << "cannot create " << path.toStdString();
        }
    }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &relative) const { return m_dir.filePath(relative); }
    // Both names are taken relative to the tree, so the target "." links back to the top folder.
    bool link(const QString &target, const QString &linkName) const
    {
        return QFile::link(filePath(target), filePath(linkName));
    }

    // Uses the path as it was found, without resolving links, so a file reached through a link
    // would show up under the name of that link.
    QStringList relative(const QList<QFileInfo> &found) const
    {
        QStringList names;
        const QDir top(m_dir.path());
        for (const QFileInfo &info : found)
            names << top.relativeFilePath(info.filePath());
        return names;
    }

private:
    // Removes the whole tree from disk when the object is destroyed.
    QTemporaryDir m_dir;
};

TEST_F(HxUiHelpersTest, FindFilesRecursiveListsTheTopFirstThenLevelByLevel)
{
    FileTree tree({"a.txt", "d/b.txt", "d/e/c.txt", "d/notes.md", "f/x.txt"});
    // The search prints a line for each folder it visits. The output is captured to be checked
    // below.
    testing::internal::CaptureStdout();
    const QList<QFileInfo> found = findFilesRecursive(QDir(tree.path()), {"*.txt"}, QDir::Files);
    const QString printed = QString::fromLocal8Bit(testing::internal::GetCapturedStdout().c_str());

    const QStringList names = tree.relative(found);
    ASSERT_EQ(names.size(), 4) << names.join(", ").toStdString();
    EXPECT_EQ(names.first(), "a.txt");
    // The order of folders on the same level is left open, so these two names are compared as a
    // set.
    EXPECT_EQ(QSet<QString>({names.at(1), names.at(2)}), QSet<QString>({"d/b.txt", "f/x.txt"}));
    EXPECT_EQ(names.at(3), "d/e/c.txt") << "the deepest level last";

    const QStringList lines = printed.split('\n', Qt::SkipEmptyParts);
    // Four folders are visited: the top, d, d/e and f.
    ASSERT_EQ(lines.size(), 4) << printed.toStdString();
    EXPECT_EQ(lines.first(), "find dir " + tree.path());
    for (const QString &line : lines)
        EXPECT_TRUE(line.startsWith("find dir ")) << line.toStdString();
}

TEST_F(HxUiHelpersTest, FindFilesRecursiveEndsOnALinkCycle)
{
    FileTree tree({"a.txt", "d/b.txt"});
    // Together with the link below this makes two cycles, d/up to the top and d/self to d. A
    // search that follows links without remembering where it has been would go round in them.
    ASSERT_TRUE(tree.link(".", "d/up")) << "a link back to the top";
    ASSERT_TRUE(tree.link("d", "d/self"));
    testing::internal::CaptureStdout();
    // An empty name filter lets all files through.
    const QList<QFileInfo> found = findFilesRecursive(QDir(tree.path()), {}, QDir::Files);
    testing::internal::GetCapturedStdout();
    QStringList names = tree.relative(found);
    names.sort();
    // Each file appears once and under its direct path, not again through the links.
    EXPECT_EQ(names, QStringList({"a.txt", "d/b.txt"}));
}

TEST_F(HxUiHelpersTest, FindFilesRecursiveOfAMissingDirectoryFindsNothing)
{
    // Captured here just to keep the printed lines out of the test log.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(findFilesRecursive(QDir("/no/such/dir/here"), {}, QDir::Files).isEmpty());
    testing::internal::GetCapturedStdout();
}

QComboBox *combo(QWidget &owner, const QStringList &entries, int current)
{
    // The box is a child of the owner and is deleted with it, so callers must not delete it.
    auto *box = new QComboBox(&owner);
    box->addItems(entries);
    box->setCurrentIndex(current);
    return box;
}

struct ComboCase
{
    const char *name;
    QStringList source;
    int sourceIndex;
    QStringList target;
    int targetIndex;
    // Called with the source first and the target second.
    std::function<bool(QComboBox *, QComboBox *)> sync;
    bool result;
    // A refused sync has to leave the target at the index it had before.
    int targetAfter;
};

TEST_F(HxUiHelpersTest, ComboBoxesFollowIndexOrTextOnlyWhenTheTargetHasIt)
{
    const auto byIndex = [](QComboBox *s, QComboBox *t) { return syncComboIndex(s, t); };
    const auto byText = [](QComboBox *s, QComboBox *t) { return syncComboText(s, t); };
    const QStringList six = {"a", "b", "c", "d", "e", "f"};
    // Index 5 does not exist in a target of three entries. Handing it to setCurrentIndex would
    // clear the selection to -1, so the helper has to check the range first. Texts must match in
    // full and in case: "RIM" and "Ri" find nothing, and "Rim" is found at 1 and not at the "rim"
    // before it.
    const std::vector<ComboCase> cases = {
        {"index in range", six, 2, {"x", "y", "z"}, 0, byIndex, true, 2},
        {"index past the target", six, 5, {"x", "y", "z"}, 1, byIndex, false, 1},
        {"no current entry", six, -1, {"x", "y", "z"}, 1, byIndex, false, 1},
        {"text found", {"hub", "Rim"}, 1, {"rim", "Rim", "hub"}, 0, byText, true, 1},
        {"text differs in case", {"RIM"}, 0, {"rim", "Rim"}, 0, byText, false, 0},
        {"text is a prefix only", {"Ri"}, 0, {"rim", "Rim"}, 1, byText, false, 1},
    };
    for (const ComboCase &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget owner;
        QComboBox *source = combo(owner, c.source, c.sourceIndex);
        QComboBox *target = combo(owner, c.target, c.targetIndex);
        EXPECT_EQ(c.sync(source, target), c.result);
        EXPECT_EQ(target->currentIndex(), c.targetAfter);
    }
    QWidget owner;
    QComboBox *box = combo(owner, {"alpha", "Beta", "gamma"}, 0);
    // MatchFixedString ignores case unless MatchCaseSensitive is added, so "beta" finds "Beta".
    // The failed search below leaves the box on that entry.
    EXPECT_TRUE(selectComboText(box, "beta", Qt::MatchFixedString));
    EXPECT_EQ(box->currentIndex(), 1);
    EXPECT_FALSE(selectComboText(box, "delta", Qt::MatchContains));
    EXPECT_EQ(box->currentIndex(), 1);
    EXPECT_FALSE(syncComboIndex(nullptr, box));
    EXPECT_FALSE(syncComboText(box, nullptr));
}

QList<QPixmap> pixmaps(int count)
{
    QList<QPixmap> list;
    for (int i = 0; i < count; ++i) {
        QPixmap pixmap(8, 8);
        pixmap.fill(QColor(i * 40, 0, 0));
        list << pixmap;
    }
    return list;
}

QColor background(const QListWidget &list, int row)
{
    return list.item(row)->background().color();
}

struct MarkCase
{
    const char *name;
    QList<int> selectRows;
    QList<int> markedBefore;
    // The row that is now marked, or -1 when nothing is selected.
    int result;
    QList<int> markedAfter;
    QList<int> blueRows;
};

TEST_F(HxUiHelpersTest, MarkingTheSelectedRowUnmarksTheOldOnes)
{
    // In the first case rows 0 and 1 are blue and row 2 is selected: both turn white, row 2 turns
    // blue and the list becomes {2}. Of the rows {9, 4} in a list of five, 9 is skipped and 4 is
    // taken. Without a selection the old rows turn white but stay in the list, so the list and the
    // colours no longer agree.
    const std::vector<MarkCase> cases = {
        {"one row selected", {2}, {0, 1}, 2, {2}, {2}},
        {"several rows: the first in selection order wins", {3, 1}, {}, 3, {3}, {3}},
        {"rows past the end are skipped", {9, 4}, {0}, 4, {4}, {4}},
        {"no selection keeps the marked rows but unmarks them", {}, {0, 3}, -1, {0, 3}, {}},
    };
    for (const MarkCase &c : cases) {
        SCOPED_TRACE(c.name);
        QListWidget list;
        setIconItems(&list, pixmaps(5));
        // In single selection mode a second selected row would replace the first, and the case
        // with several rows could not be tested.
        list.setSelectionMode(QAbstractItemView::MultiSelection);
        setRowsBackground(&list, c.markedBefore, Qt::blue);
        // A copy, because the call rewrites the list and the table of cases is const.
        QList<int> marked = c.markedBefore;
        EXPECT_EQ(selectRowsAndMark(&list, c.selectRows, marked), c.result);
        EXPECT_EQ(marked, c.markedAfter);
        for (int row = 0; row < list.count(); ++row) {
            const bool blue = c.blueRows.contains(row);
            // Rows that were never marked are left out: their brush is unset and its colour reads
            // as black, not white.
            const bool touched = blue || c.markedBefore.contains(row);
            if (touched) {
                EXPECT_EQ(background(list, row), blue ? QColor(Qt::blue) : QColor(Qt::white)) << "row " << row;
            }
        }
    }
    QList<int> untouched = {1};
    EXPECT_EQ(selectRowsAndMark(nullptr, {1}, untouched), -1);
}

TEST_F(HxUiHelpersTest, MarkingTheSelectedItemByPointer)
{
    QListWidget list;
    setIconItems(&list, pixmaps(4));
    EXPECT_EQ(list.count(), 4);
    EXPECT_TRUE(list.item(0)->text().isEmpty());
    EXPECT_FALSE(list.item(0)->icon().isNull());
    setIconItems(&list, pixmaps(3));
    EXPECT_EQ(list.count(), 3) << "the widget is cleared first";
    appendIconItems(&list, pixmaps(2));
    EXPECT_EQ(list.count(), 5);

    // The pointers are taken after the last setIconItems call, since clearing the list deletes its
    // items and would leave them dangling.
    QList<QListWidgetItem *> marked = {list.item(0)};
    list.item(0)->setBackground(QColor(Qt::blue));
    // Without a selection the result is -1 and the old item turns white, yet it stays in the
    // marked list for the next call.
    EXPECT_EQ(markSelectedItem(&list, marked), -1);
    EXPECT_EQ(marked, QList<QListWidgetItem *>{list.item(0)}) << "kept without a selection";
    EXPECT_EQ(background(list, 0), QColor(Qt::white));

    list.item(3)->setSelected(true);
    EXPECT_EQ(selectedRow(&list), 3);
    EXPECT_EQ(selectedListItem(&list), list.item(3));
    EXPECT_EQ(markSelectedItem(&list, marked), 3);
    EXPECT_EQ(marked, QList<QListWidgetItem *>{list.item(3)});
    EXPECT_EQ(background(list, 3), QColor(Qt::blue));

    QList<QListWidgetItem *> items;
    // Rows outside 0 to 4 are skipped without leaving a null entry, and the others keep the order
    // asked for: 4 before 0.
    itemsOfRows(&list, {4, -1, 7, 0}, items);
    EXPECT_EQ(items, (QList<QListWidgetItem *>{list.item(4), list.item(0)}));
    EXPECT_EQ(markSelectedItem(nullptr, marked), -1);
    EXPECT_EQ(selectedRow(nullptr), -1);
}

TEST_F(HxUiHelpersTest, TableItemAtCreatesAMissingCellOnce)
{
    // A new table has rows and columns but no items, so item() gives null until a cell is set.
    QTableWidget table(2, 3);
    QTableWidgetItem *created = tableItemAt(&table, 1, 2);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(table.item(1, 2), created);
    EXPECT_TRUE(created->text().isEmpty());
    // The second call must return the same item. Another new one would replace the first in the
    // table and delete it.
    EXPECT_EQ(tableItemAt(&table, 1, 2), created);
    auto *own = new QTableWidgetItem("kept");
    table.setItem(0, 0, own);
    EXPECT_EQ(tableItemAt(&table, 0, 0), own);
    EXPECT_EQ(tableItemAt(&table, 2, 0), nullptr) << "outside the table";
    EXPECT_EQ(tableItemAt(&table, 0, -1), nullptr);
    EXPECT_EQ(tableItemAt(nullptr, 0, 0), nullptr);
}

TEST_F(HxUiHelpersTest, InsertingIntoLayoutsByKind)
{
    QWidget host;
    auto *box = new QVBoxLayout(&host);
    auto *first = new QLabel("first", &host);
    box->addWidget(first);
    auto *spacer = new QSpacerItem(10, 10);
    // A stretch above zero adds an item of its own before the spacer, so one call makes two:
    // stretch at 0, spacer at 1, and the label moves from 0 to 2.
    insertItemInLayout(box, 0, spacer, 3);
    ASSERT_EQ(box->count(), 3);
    EXPECT_NE(box->itemAt(0)->spacerItem(), nullptr) << "stretch first";
    EXPECT_EQ(box->stretch(0), 3);
    EXPECT_EQ(box->itemAt(1), spacer);
    EXPECT_EQ(box->itemAt(2)->widget(), first);

    auto *inserted = new QLabel("inserted");
    // Here the stretch belongs to the widget itself and no extra item is added. The spacer moves
    // on to index 2.
    insertWidgetInLayout(box, 1, inserted, 2, Qt::AlignRight);
    EXPECT_EQ(box->itemAt(1)->widget(), inserted);
    EXPECT_EQ(box->stretch(1), 2);
    EXPECT_EQ(box->itemAt(1)->alignment(), Qt::AlignRight);

    QWidget gridHost;
    auto *grid = new QGridLayout(&gridHost);
    auto *cell = new QLabel("cell");
    // A grid has no insert by index, so the index is used as the column of row 0.
    insertWidgetInLayout(grid, 2, cell, 0, Qt::AlignTop);
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(cell), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 2);
    auto *nested = new QHBoxLayout;
    insertLayoutInLayout(grid, 1, nested, 0, Qt::Alignment());
    auto *deep = new QLabel("deep");
    nested->addWidget(deep);

    QLayout *found = nullptr;
    // The search goes into nested layouts. The index counts within the layout that holds the
    // widget directly, which is why it comes with the layout found: "deep" is item 0 of the inner
    // one.
    EXPECT_EQ(findWidgetLayout(grid, deep, found), 0);
    EXPECT_EQ(found, nested);
    EXPECT_EQ(findWidgetLayout(grid, cell, found), grid->indexOf(cell));
    EXPECT_EQ(found, grid);
    // This label sits in the layout of the other host. A failed search sets the pointer to null,
    // so no result of the search before is left in it.
    EXPECT_EQ(findWidgetLayout(grid, first, found), -1);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(findWidgetLayout(nullptr, first, found), -1);

    auto *source = new QGridLayout;
    source->setHorizontalSpacing(7);
    source->setVerticalSpacing(9);
    source->setContentsMargins(1, 2, 3, 4);
    copyGridSpacing(source, grid);
    EXPECT_EQ(grid->horizontalSpacing(), 7);
    EXPECT_EQ(grid->verticalSpacing(), 9);
    EXPECT_EQ(grid->contentsMargins(), QMargins(1, 2, 3, 4));
    // The source layout was never given to a widget, so nothing else deletes it.
    delete source;
}

TEST_F(HxUiHelpersTest, EnsureBoxLayoutKeepsAnExistingLayoutUntouched)
{
    QWidget bare;
    // The arguments after the widget are the vertical flag, one margin used for all four sides,
    // and the spacing.
    QLayout *made = ensureBoxLayout(&bare, true, 6, 4);
    ASSERT_NE(qobject_cast<QVBoxLayout *>(made), nullptr);
    EXPECT_EQ(bare.layout(), made);
    EXPECT_EQ(made->contentsMargins(), QMargins(6, 6, 6, 6));
    EXPECT_EQ(made->spacing(), 4);

    QWidget laidOut;
    auto *own = new QHBoxLayout(&laidOut);
    own->setContentsMargins(1, 1, 1, 1);
    own->setSpacing(2);
    // A widget that already has a layout gets it back, and the margin and spacing of 9 are
    // ignored.
    EXPECT_EQ(ensureBoxLayout(&laidOut, true, 9, 9), own);
    EXPECT_EQ(own->contentsMargins(), QMargins(1, 1, 1, 1));
    EXPECT_EQ(own->spacing(), 2);
    EXPECT_EQ(ensureBoxLayout(nullptr, false, 0, 0), nullptr);
}

TEST_F(HxUiHelpersTest, PixmapsPensAndSelectedItems)
{
    QPixmap pixmap(5, 4);
    pixmap.fill(Qt::black);
    fillPixmap(pixmap, QColor(10, 200, 30));
    const QImage filled = pixmap.toImage();
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(filled.pixelColor(x, y), QColor(10, 200, 30)) << x << ", " << y;
    }
    QPixmap null;
    // Filling a null pixmap must leave it null.
    fillPixmap(null, Qt::red);
    EXPECT_TRUE(null.isNull());

    QTemporaryDir dir;
    const QString good = dir.filePath("good.png");
    ASSERT_TRUE(filled.save(good));
    QList<QPixmap> loaded;
    // The missing file is skipped and adds no null pixmap, while the path given twice is loaded
    // twice: three paths, two pixmaps.
    loadPixmaps({dir.filePath("missing.png"), good, good}, loaded);
    EXPECT_EQ(loaded.size(), 2);

    QGraphicsScene scene;
    auto *rect = scene.addRect(0, 0, 10, 10, QPen(Qt::black, 3));
    // The pen is changed and not replaced: a new pen made from the colour alone would have width 1
    // instead of 3.
    setShapePenColor(rect, Qt::red);
    EXPECT_EQ(rect->pen().color(), QColor(Qt::red));
    EXPECT_EQ(rect->pen().width(), 3);
    setShapePenColor(nullptr, Qt::red);

    QGraphicsView view(&scene);
    EXPECT_EQ(viewSelectedItem(&view), nullptr);
    // Qt ignores setSelected on an item without this flag, so it has to be set first.
    rect->setFlag(QGraphicsItem::ItemIsSelectable);
    rect->setSelected(true);
    EXPECT_EQ(sceneSelectedItem(&scene), rect);
    EXPECT_EQ(viewSelectedItem(&view), rect);
    EXPECT_EQ(viewSelectedItem(nullptr), nullptr);
}

TEST_F(HxUiHelpersTest, CenterOnDesktopPutsTheCentreOnTheAvailableArea)
{
    QWidget window;
    window.resize(200, 100);
    centerOnDesktop(&window);
    EXPECT_EQ(window.size(), QSize(200, 100));
    // The available area leaves out space the desktop reserves, such as a task bar, so its centre
    // may differ from the centre of the screen.
    EXPECT_EQ(window.geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
}

} // namespace
