#include "modelsmodel.h"
#include "modelsview.h"

#include "syntheticmodelmap.h"
#include "tempappdir.h"
#include "wheelmodel.h"
#include "widgettestkit.h"

#include <QColor>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <memory>
#include <ostream>

namespace {

using State = SyntheticModelMap::State;

const QString kHeaderProperty = QStringLiteral("wheel_prop_tableview_header");
const QStringList kManagerColumns{QStringLiteral("modelID")};
const QStringList kDetectionColumns{QStringLiteral("modelID_detect"), QStringLiteral("count")};

QStringList rowsOf(const QAbstractItemModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows.append(model.index(row, 0).data().toString());
    return rows;
}

class ModelsViewTest : public WidgetTest
{
protected:
    // A table view whose form named its columns, and its controller over the map.
    void makeTable(const QVariant &columns = kManagerColumns)
    {
        table = std::make_unique<QTableView>();
        if (columns.isValid())
            table->setProperty("wheel_prop_tableview_header", columns);
        view = std::make_unique<ModelsView>(table.get(), library.map());
    }

    QAbstractItemModel &model() const { return *table->model(); }
    QModelIndex cell(int row, int column = 0) const { return model().index(row, column); }

    void writeMinNum(const QByteArray &value) const
    {
        appDir.writeFile(QStringLiteral("user/systemfile.ini"), "[MinImgs]\nMinNum=" + value + "\n");
    }

    TempAppDir appDir;
    SyntheticModelMap library;
    std::unique_ptr<QTableView> table;
    std::unique_ptr<ModelsView> view;
};

struct HeaderCase
{
    const char *description;
    QVariant property; // invalid: the form sets none
    QStringList headers;
};

void PrintTo(const HeaderCase &c, std::ostream *os)
{
    *os << c.description;
}

class ModelsViewHeader : public ModelsViewTest, public ::testing::WithParamInterface<HeaderCase>
{
};

TEST_P(ModelsViewHeader, ColumnsComeFromTheViewsProperty)
{
    library.add(QStringLiteral("A"), 3);
    library.map()->value(QStringLiteral("A"))->addCount(7);
    makeTable(GetParam().property);

    QStringList headers;
    for (int column = 0; column < model().columnCount(); ++column)
        headers.append(model().headerData(column, Qt::Horizontal).toString());
    EXPECT_EQ(headers, GetParam().headers);
    EXPECT_FALSE(model().headerData(0, Qt::Vertical).isValid()) << "no row numbers";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ModelsViewHeader,
    ::testing::Values(HeaderCase{"manager", kManagerColumns, {QStringLiteral("型号")}},
                      HeaderCase{"detection", kDetectionColumns, {QStringLiteral("型号"), QStringLiteral("数量")}},
                      HeaderCase{"no property", QVariant(), {}},
                      HeaderCase{"unknown key", QStringList{QStringLiteral("modelID"), QStringLiteral("diameter")},
                                 {QStringLiteral("型号"), QString()}}));

TEST_F(ModelsViewTest, CellsOfTheDetectionColumnsAndOfAnUnknownKey)
{
    library.add(QStringLiteral("A")).addCount(7);
    makeTable(QStringList{QStringLiteral("modelID_detect"), QStringLiteral("count"), QStringLiteral("diameter")});
    EXPECT_EQ(cell(0, 0).data().toString(), QStringLiteral("A"));
    EXPECT_FALSE(cell(0, 0).data(Qt::DecorationRole).isValid()) << "name only";
    EXPECT_EQ(cell(0, 1).data(), QVariant(7));
    EXPECT_FALSE(cell(0, 2).data().isValid());

    library.map()->value(QStringLiteral("A"))->addCount(1);
    QSignalSpy changed(&model(), &QAbstractItemModel::dataChanged);
    emit view->sgValueChange(QStringLiteral("A"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), cell(0, 0));
    EXPECT_EQ(changed.at(0).at(1).toModelIndex(), cell(0, 2)) << "the whole row";
    EXPECT_EQ(cell(0, 1).data(), QVariant(8));

    emit view->sgValueChange(QStringLiteral("B"));
    EXPECT_EQ(changed.count(), 1) << "not in the library";
}

TEST_F(ModelsViewTest, RowsFollowTheListTheExclusionsAndTheLibrary)
{
    for (const char *name : {"B", "NG", "A", "C"})
        library.add(QString::fromLatin1(name));
    makeTable();
    EXPECT_EQ(rowsOf(model()), (QStringList{"A", "B", "C", "NG"})) << "the map's key order";

    view->setExcludeList({QStringLiteral("NG")});
    view->setModelList({"A", "NG", "B", "NG", "X", "A"});
    EXPECT_EQ(rowsOf(model()), (QStringList{"A", "B", "", "A"})) << "duplicates and unknown names stay";

    view->update2AllModels(QStringLiteral("NG"));
    EXPECT_EQ(rowsOf(model()), (QStringList{"A", "B", "C"}));
    view->setExcludeList({QStringLiteral("A")});
    view->update2AllModels(QStringLiteral("NG"));
    EXPECT_EQ(rowsOf(model()), (QStringList{"A", "B", "C"})) << "the exclusion list does not apply";
    view->update2AllModels();
    EXPECT_EQ(rowsOf(model()), (QStringList{"A", "B", "C", "NG"}));

    library.remove(QStringLiteral("B"));
    EXPECT_EQ(rowsOf(model()), (QStringList{"A", "", "C", "NG"})) << "a deleted model's row is empty";
    view->updateModels();
    EXPECT_EQ(rowsOf(model()), (QStringList{"A", "C", "NG"}));

    view->removeModel(QStringLiteral("C"));
    EXPECT_EQ(rowsOf(model()), (QStringList{"A", "NG"}));
    EXPECT_EQ(table->verticalHeader()->count(), 2) << "the view learns of the removed row";
    view->removeModel(QStringLiteral("C"));
    EXPECT_EQ(model().rowCount(), 2);
}

TEST_F(ModelsViewTest, ChipColourByTrainingState)
{
    library.add(QStringLiteral("Separating"), 0, State::Separating);
    library.add(QStringLiteral("Untrained"), 0, State::Untrained);
    library.add(QStringLiteral("NotSeparating"), 0, State::NotSeparating);
    library.add(QStringLiteral("NeverCalibrated"), 0, State::NeverCalibrated);
    makeTable();
    view->setModelList({"Separating", "Untrained", "NotSeparating", "NeverCalibrated"});
    EXPECT_EQ(cell(0).data(Qt::DecorationRole).value<QColor>(), QColor(12, 158, 34, 255));
    EXPECT_EQ(cell(1).data(Qt::DecorationRole).value<QColor>(), QColor(207, 213, 77, 255));
    EXPECT_EQ(cell(2).data(Qt::DecorationRole).value<QColor>(), QColor(239, 32, 32, 255));
    EXPECT_EQ(cell(3).data(Qt::DecorationRole).value<QColor>(), QColor(207, 213, 77, 255))
        << "a trained model without own-picture statistics waits for its calibration";
}

struct PictureCountCase
{
    const char *description;
    QByteArray minNum; // empty: no settings file
    QList<int> redForCounts;
};

void PrintTo(const PictureCountCase &c, std::ostream *os)
{
    *os << c.description;
}

class ModelsViewPictureCount : public ModelsViewTest, public ::testing::WithParamInterface<PictureCountCase>
{
};

TEST_P(ModelsViewPictureCount, TextIsRedWhileAModelHasSomeButTooFewPictures)
{
    if (!GetParam().minNum.isEmpty())
        writeMinNum(GetParam().minNum);
    const QList<int> counts{0, 1, 4, 9, 10, 11};
    QStringList names;
    for (int count : counts) {
        names.append(QStringLiteral("M%1").arg(count, 2, 10, QLatin1Char('0')));
        library.add(names.last(), count);
    }
    makeTable();
    for (int row = 0; row < counts.size(); ++row) {
        SCOPED_TRACE(counts.at(row));
        const QColor expected = GetParam().redForCounts.contains(counts.at(row)) ? QColor(255, 0, 0) : QColor(0, 0, 0);
        EXPECT_EQ(cell(row).data(Qt::ForegroundRole).value<QColor>(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(MinNum, ModelsViewPictureCount,
                         ::testing::Values(PictureCountCase{"no file: 10", "", {1, 4, 9}},
                                           PictureCountCase{"MinNum 10", "10", {1, 4, 9}},
                                           PictureCountCase{"MinNum 5", "5", {1, 4}},
                                           PictureCountCase{"MinNum 0", "0", {}},
                                           PictureCountCase{"not a number", "many", {}}));

TEST_F(ModelsViewTest, PaleYellowBackgroundOnlyOutOfTraining)
{
    library.add(QStringLiteral("In"), 1, State::Separating, true);
    library.add(QStringLiteral("Out"), 1, State::Separating, false);
    makeTable();
    EXPECT_FALSE(cell(0).data(Qt::BackgroundRole).isValid()) << "the view's own alternating background";
    EXPECT_EQ(cell(1).data(Qt::BackgroundRole).value<QColor>(), QColor(250, 250, 0, 50));
    EXPECT_FALSE(cell(1).data(Qt::CheckStateRole).isValid()) << "no check box is drawn";
}

TEST_F(ModelsViewTest, CheckStateToggleFlipsTheDetectionFlagWhateverTheValue)
{
    WheelModel &a = library.add(QStringLiteral("A"));
    library.add(QStringLiteral("B"));
    makeTable();
    QSignalSpy toggled(view.get(), &ModelsView::sgItemStateChange);

    EXPECT_FALSE(a.isDetect());
    EXPECT_TRUE(model().setData(cell(0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_TRUE(a.isDetect());
    EXPECT_TRUE(model().setData(cell(0), Qt::Checked, Qt::UserRole));
    EXPECT_FALSE(a.isDetect());
    EXPECT_EQ(toggled.count(), 2);
    EXPECT_EQ(toggled.at(0).at(0).toString(), QStringLiteral("A"));

    EXPECT_FALSE(model().setData(cell(0), Qt::Checked, Qt::EditRole));
    EXPECT_FALSE(model().setData(model().index(0, 1), Qt::Checked, Qt::CheckStateRole)) << "column 1 of one column";
    EXPECT_FALSE(model().setData(QModelIndex(), Qt::Checked, Qt::CheckStateRole));
    library.remove(QStringLiteral("B"));
    EXPECT_FALSE(model().setData(cell(1), Qt::Checked, Qt::CheckStateRole)) << "not in the library";
    EXPECT_FALSE(a.isDetect());
    EXPECT_EQ(toggled.count(), 2);
}

TEST_F(ModelsViewTest, DisplayRoleRenamesTheEntryOnly)
{
    WheelModel &a = library.add(QStringLiteral("A"));
    makeTable();
    QSignalSpy changed(&model(), &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model().setData(cell(0), QStringLiteral("A2"), Qt::DisplayRole));
    EXPECT_EQ(a.getName(), QStringLiteral("A2"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(cell(0).data().toString(), QStringLiteral("A2"));
    view->updateModels();
    EXPECT_EQ(model().rowCount(), 1) << "the row keeps its key";
}

TEST_F(ModelsViewTest, ClickReportsTheRowAndSelectsOnlyWhenNotCheckable)
{
    library.add(QStringLiteral("A"));
    library.add(QStringLiteral("B"));
    makeTable();
    ASSERT_TRUE(showWidget(*table, QSize(200, 200)));
    QSignalSpy selected(view.get(), &ModelsView::sgSelectModel);

    const QRect second = table->visualRect(cell(1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), QStringLiteral("B"));
    EXPECT_FALSE(table->selectionModel()->hasSelection()) << "checkable rows are not selectable";

    view->SlotListViewItem(model().index(5, 0));
    EXPECT_EQ(selected.at(1).at(0).toString(), QString());

    view->setCheckable(false);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    EXPECT_TRUE(table->selectionModel()->isRowSelected(1, QModelIndex()));
    EXPECT_EQ(selected.count(), 3);
}

TEST_F(ModelsViewTest, TableOutlivingItsControllerShowsNothing)
{
    library.add(QStringLiteral("A"));
    makeTable();
    ASSERT_TRUE(showWidget(*table, QSize(200, 200)));
    view.reset();
    table->viewport()->repaint();
    EXPECT_EQ(table->model(), nullptr);
}

} // namespace
