/*
 * Drives the work-order window through its own widgets and checks the result in three places: what
 * the widgets show, what the store holds in memory, and what has reached the store's JSON file.
 * The fixture fills a model library and a store, then builds the window on first use, so a test
 * can still change the store before anything is shown. Questions and sub-dialogs are answered from
 * a script that must be filled before the button press that raises them. Many tests end by closing
 * the window and counting its sgUpdatedefect signals, the report that makes the main window
 * re-read the models in use.
 */
#include "qworkmgrui.h"

#include "customtableview.h"
#include "qworkmgrctrl.h"

#include "hxglobalconfig.h"
#include "hxjsonfile.h"
#include "hxsingleton.h"
#include "iwheelmodel.h"
#include "modelmanager.h"
#include "scriptedoperatordialogs.h"
#include "tempappdir.h"
#include "testwheelctrl.h"
#include "widgettestkit.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace {

// Expected row backgrounds in the order table, for the work order in use and for the others. The
// comparisons include the alpha of 90, so a change of transparency alone fails them.
const QColor kInUse(100, 255, 0, 90);
const QColor kOther(0, 0, 0, 90);

WorkItem workItem(const QString &key, const QStringList &models)
{
    WorkItem item;
    item.key = key;
    item.DefectList = models;
    return item;
}

QImage plain(QColor colour)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// The colour at the centre of a thumbnail's icon, as the list shows it.
QColor centreOf(const QIcon &icon)
{
    // The point (40, 40) is the middle only if the icon yields a full 80 by 80 pixmap. QIcon
    // shrinks pictures but does not enlarge them, so a smaller source would move the centre or
    // leave the point outside.
    return icon.pixmap(80, 80).toImage().pixelColor(40, 40);
}

// The same for the station's picture of a model without one.
QColor noPictureColour()
{
    // A picture that fails to load would yield an invalid colour, which could equal another
    // invalid colour and let a comparison pass for nothing; hence the check for null.
    const QPixmap picture(QStringLiteral(":/image/no-img"));
    EXPECT_FALSE(picture.isNull());
    return centreOf(QIcon(picture.scaled(100, 100, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

// Compares channel by channel with a tolerance below 30. A stored red of (254, 0, 0) is near (255,
// 0, 0), while green differs by 255 in two channels. An invalid colour reads as (0, 0, 0), so it
// is not near red or green either.
bool near(QColor a, QColor b)
{
    // JPEG moves plain colours a little.
    return qAbs(a.red() - b.red()) < 30 && qAbs(a.green() - b.green()) < 30 && qAbs(a.blue() - b.blue()) < 30;
}

// The library holds the trained models m1 (a red display picture), m2 (none), m3 (a display
// picture file that does not load) and "NG", and the untrained "old". The store holds A
// (m1, m2, old; in use) and B (m3), listed A B.
class QWorkMgrUITest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        for (const char *name : {"m1", "m2", "m3"})
            ASSERT_TRUE(wheelCtrl.addModel(QLatin1String(name)));
        // The second argument leaves the model untrained, unlike the three added above.
        ASSERT_TRUE(wheelCtrl.addModel("old", false));
        ASSERT_TRUE(wheelCtrl.setDisplayPicture("m1", plain(Qt::red)));
        // The file exists but holds text, so the path set below is valid while loading the image
        // fails. That differs from m2, which has no picture at all.
        appDir.writeFile("pattern/Models/m3.jpg", "not a picture");
        wheelCtrl.model("m3")->setPicPath("\\pattern\\Models\\m3.jpg");
        // Filling the store this way leaves its file unwritten. The tests that call saved() depend
        // on that.
        store.addWork("A", workItem("A", {"m1", "m2", "old"}));
        store.addWork("B", workItem("B", {"m3"}));
        store.setCurrentWork("A");
    }

    QWorkMgrUI &window()
    {
        // One window serves the whole test, so closing and opening again works on the same object
        // with whatever state it kept. init() runs once, here.
        if (!m_window) {
            m_window = std::make_unique<QWorkMgrUI>(&store, &wheelCtrl);
            m_window->init();
        }
        return *m_window;
    }
    // Shows the window as the main window's menu action does.
    void open()
    {
        // Waiting for exposure matters because the later mouse clicks aim at the rectangles of
        // table rows on screen.
        window().showWorkMgr();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    }

    template <typename T>
    T *child(const char *name)
    {
        // Looks a widget up by type and object name together. Renaming a widget in the form
        // therefore shows up here as a failed test, not as a build error.
        T *found = window().findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void press(const char *button) { child<QPushButton>(button)->click(); }
    QString text(const char *widget) { return child<QLineEdit>(widget)->text(); }
    QString label(const char *widget) { return child<QLabel>(widget)->text(); }

    CustomTableView *orderTable() { return child<CustomTableView>("tableView_work"); }
    QStandardItemModel *orderModel() { return qobject_cast<QStandardItemModel *>(orderTable()->model()); }
    QStringList orderRows()
    {
        // The name stands in column 1; column 0 of this table is hidden.
        QStringList rows;
        for (int row = 0; row < orderModel()->rowCount(); ++row)
            rows << orderModel()->index(row, 1).data().toString();
        return rows;
    }
    // Clicks the order table's row of that name, as the operator does.
    void clickOrder(const QString &name)
    {
        // An unknown name gives -1, and the assertion ends the helper before a click lands on no
        // row.
        const int row = orderRows().indexOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        // visualRect() answers in viewport coordinates, so the click goes to the viewport and not
        // to the table itself. A real click also sets the current row, which showing the window
        // does not do; the buttons for one order work on that row.
        const QRect rect = orderTable()->visualRect(orderModel()->index(row, 1));
        QTest::mouseClick(orderTable()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    QStringList modelRows()
    {
        QStringList rows;
        // Unlike the order table, this one has the name in column 0.
        const QAbstractItemModel *model = child<QTableView>("tableView_work_2")->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows << model->index(row, 0).data().toString();
        return rows;
    }
    void selectModelRows(const QStringList &names)
    {
        QTableView *table = child<QTableView>("tableView_work_2");
        // With multiple selection, each selectRow() adds to the rows already selected; otherwise
        // only the last name would stay selected.
        table->setSelectionMode(QAbstractItemView::MultiSelection);
        for (const QString &name : names)
            table->selectRow(modelRows().indexOf(name));
    }

    QListWidget *thumbnailList() { return child<QListWidget>("work_models_listWidget"); }
    QStringList thumbnails()
    {
        QStringList names;
        for (int i = 0; i < thumbnailList()->count(); ++i)
            names << thumbnailList()->item(i)->text();
        return names;
    }
    QColor thumbnailColour(const QString &name)
    {
        const QList<QListWidgetItem *> found = thumbnailList()->findItems(name, Qt::MatchExactly);
        // A missing or doubled thumbnail gives an invalid colour, so the caller's comparison with
        // a real colour fails.
        if (found.size() != 1)
            return QColor();
        return centreOf(found.at(0)->icon());
    }
    void selectThumbnails(const QStringList &names)
    {
        for (const QString &name : names) {
            // Names without a thumbnail in the current view are passed over silently, so a test
            // must first choose a view mode that shows them.
            for (QListWidgetItem *item : thumbnailList()->findItems(name, Qt::MatchExactly))
                item->setSelected(true);
        }
    }

    // Parses the file afresh on each call, so the result is what was saved and not what the store
    // has in memory.
    QJsonObject file() const { return readTextJsonFile(store.filePath()); }
    QStringList fileModels(const QString &order) const
    {
        QStringList names;
        // Follows items, the order's name, then DefectList. A missing step converts to an empty
        // JSON value, so an order absent from the file gives an empty list.
        for (const QJsonValue name :
             file().value("items").toObject().value(order).toObject().value("DefectList").toArray())
            names << name.toString();
        return names;
    }
    // Tells only whether the file exists, so it can prove that nothing was saved so far but cannot
    // detect a second save.
    bool saved() const { return QFileInfo::exists(store.filePath()); }

    // Closes the window; the number of sgUpdatedefect it gave.
    int closeAndCountReports()
    {
        // The spy starts just before the close, so signals given earlier in the test are not
        // counted.
        QSignalSpy reports(&window(), &QWorkMgrUI::sgUpdatedefect);
        window().close();
        return reports.count();
    }

    // Fails the test on Qt's complaints about connections and models.
    QtMessageGuard guard{{QStringLiteral("QObject::"), QStringLiteral("QAbstractItemModel"),
                          QStringLiteral("QStandardItem")}};
    // The order of the members matters: the store takes the address of wheelCtrl, and destruction
    // runs backwards. The window goes first, while the dialogs, store, library and directory it
    // uses still exist, and the message guard above goes last and hears complaints from all of
    // them.
    TempAppDir appDir;
    TestWheelCtrl wheelCtrl;
    QWorkMgrCtrl store{&wheelCtrl};
    ScopedOperatorDialogs dialogs;
    std::unique_ptr<QWorkMgrUI> m_window;
};

TEST_F(QWorkMgrUITest, ShowingSelectsTheOrderInUse)
{
    EXPECT_EQ(window().windowTitle(), QStringLiteral("检测模板管理"));
    EXPECT_EQ(orderRows(), (QStringList{"A", "B"}));
    open();

    EXPECT_EQ(text("work_Name_lineEdit"), QStringLiteral("A"));
    // The untrained model leaves the table and the stored work order.
    EXPECT_EQ(modelRows(), (QStringList{"m1", "m2"}));
    // Showing the window drops "old" from the order in memory. It does not write the file, as the
    // tests that open the window and then find saved() false confirm.
    EXPECT_EQ(store.getWork("A")->DefectList, (QStringList{"m1", "m2"}));
    EXPECT_EQ(label("work_Num_label"), QStringLiteral("共 2 个"));
    EXPECT_EQ(thumbnails(), (QStringList{"m1", "m2"}));
    EXPECT_EQ(label("work_num_Listlabel"), QStringLiteral("共 2 个"));
    EXPECT_TRUE(near(thumbnailColour("m1"), Qt::red));
    // An exact comparison is possible here because the placeholder is not re-encoded as JPEG,
    // unlike the red picture of m1.
    EXPECT_EQ(thumbnailColour("m2"), noPictureColour());
    // The button of the active view mode is the disabled one, so this also tells that showing
    // starts with the order's own models.
    EXPECT_FALSE(child<QPushButton>("work_showSelect_pb")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("work_ShowNoSelect_pb")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("work_ShowALL_pb")->isEnabled());
    EXPECT_EQ(text("state_lineEdit"), QStringLiteral("当前使用的工单为 A "));
    EXPECT_FALSE(child<QLineEdit>("work_Name_lineEdit")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>("state_lineEdit")->isEnabled());

    const QModelIndex a = orderModel()->index(0, 1);
    const QModelIndex b = orderModel()->index(1, 1);
    EXPECT_EQ(a.data(Qt::BackgroundRole).value<QBrush>().color(), kInUse);
    EXPECT_EQ(a.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(b.data(Qt::BackgroundRole).value<QBrush>().color(), kOther);
    EXPECT_EQ(b.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // The check mark is only a display of the order in use: the item carries a check state but the
    // user cannot toggle it.
    EXPECT_FALSE(orderModel()->item(0, 1)->isCheckable());
    EXPECT_TRUE(orderTable()->isColumnHidden(0));
}

TEST_F(QWorkMgrUITest, ClickingAnOrderShowsItsModelsAsTheViewModeSays)
{
    open();
    press("work_ShowNoSelect_pb");
    // Trained models m1, m2 and m3 less A's m1 and m2 leave m3; the untrained "old" is not
    // offered.
    EXPECT_EQ(thumbnails(), QStringList{"m3"});
    EXPECT_FALSE(child<QPushButton>("work_ShowNoSelect_pb")->isEnabled());

    clickOrder("B");
    EXPECT_EQ(text("work_Name_lineEdit"), QStringLiteral("B"));
    EXPECT_EQ(modelRows(), QStringList{"m3"});
    // The trained models not in B; the picture that does not load shows the placeholder.
    EXPECT_EQ(thumbnails(), (QStringList{"m1", "m2"}));
    press("work_showSelect_pb");
    EXPECT_EQ(thumbnails(), QStringList{"m3"});
    EXPECT_EQ(thumbnailColour("m3"), noPictureColour());

    press("work_ShowALL_pb");
    EXPECT_EQ(thumbnails(), (QStringList{"m1", "m2", "m3"}));
    // In this mode the clicked order changes the model table but not the thumbnails, which still
    // show every trained model.
    clickOrder("A");
    EXPECT_EQ(modelRows(), (QStringList{"m1", "m2"}));
    EXPECT_EQ(thumbnails(), (QStringList{"m1", "m2", "m3"}));
    EXPECT_EQ(closeAndCountReports(), 0);
}

// The view mode left by the last use does not survive a new showing: the thumbnails follow the
// clicked work order again.
TEST_F(QWorkMgrUITest, ShowingAgainResetsTheViewMode)
{
    for (const char *mode : {"work_ShowALL_pb", "work_ShowNoSelect_pb"}) {
        SCOPED_TRACE(mode);
        open();
        press(mode);
        window().close();
        open();
        EXPECT_FALSE(child<QPushButton>("work_showSelect_pb")->isEnabled());
        EXPECT_EQ(thumbnails(), (QStringList{"m1", "m2"}));
        // The click proves that the mode itself was reset and not just the buttons: a leftover
        // "all" would show m1, m2, m3 and a leftover "not selected" would show m1, m2.
        clickOrder("B");
        EXPECT_EQ(thumbnails(), QStringList{"m3"}) << "B's own models";
        window().close();
    }
}

TEST_F(QWorkMgrUITest, AddingModelsAppendsTheNewOnesAndNamesTheDuplicates)
{
    open();
    press("work_ShowALL_pb");
    // A already holds m1 and m2, so m3 is appended at the end while m1 is left where it is and
    // named in the message. One duplicate does not stop the rest from being added.
    selectThumbnails({"m3", "m1"});
    press("work_SelectALL_pb");

    EXPECT_EQ(store.getWork("A")->DefectList, (QStringList{"m1", "m2", "m3"}));
    EXPECT_EQ(fileModels("A"), (QStringList{"m1", "m2", "m3"}));
    EXPECT_EQ(modelRows(), (QStringList{"m1", "m2", "m3"}));
    ASSERT_EQ(dialogs.script().questions.size(), 1);
    const IOperatorDialogs::Question &box = dialogs.script().questions.at(0);
    EXPECT_EQ(box.kind, IOperatorDialogs::MessageKind::Information);
    EXPECT_EQ(box.title, QStringLiteral("提醒"));
    EXPECT_EQ(box.text, QStringLiteral("以下型号为重复添加：\nm1\n已被忽略."));
    EXPECT_FALSE(box.withCancel);
    EXPECT_EQ(box.okText, QStringLiteral("确定"));
    EXPECT_EQ(closeAndCountReports(), 1);
}

// A number of duplicates to add, with the number of names the message should list and whether a
// line of dots follows them.
struct DuplicatesCase
{
    int duplicates;
    int listed;
    bool ellipsis;
};

void PrintTo(const DuplicatesCase &c, std::ostream *os)
{
    *os << c.duplicates << " duplicates";
}

class QWorkMgrUIDuplicates : public QWorkMgrUITest, public testing::WithParamInterface<DuplicatesCase>
{
};

// The values surround the limit. Eleven duplicates already bring the dots although all eleven
// names are listed; ten do not.
INSTANTIATE_TEST_SUITE_P(ListLength, QWorkMgrUIDuplicates,
                         testing::Values(DuplicatesCase{12, 11, true}, DuplicatesCase{11, 11, true},
                                         DuplicatesCase{10, 10, false}));

TEST_P(QWorkMgrUIDuplicates, ListsElevenNamesAtMost)
{
    const DuplicatesCase &c = GetParam();
    QStringList names;
    for (int i = 1; i <= c.duplicates; ++i) {
        // Padding to two digits gives d01 to d12, whose alphabetical order equals their numeric
        // order, so the expected list does not depend on which of the two is used.
        names << QStringLiteral("d%1").arg(i, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(wheelCtrl.addModel(names.last()));
    }
    // B now holds exactly the names that will be selected, so every one of them is a duplicate.
    // The change precedes open(), and clicking B then shows them all as thumbnails.
    store.getWork("B")->DefectList = names;
    open();
    clickOrder("B");
    selectThumbnails(names);
    press("work_SelectALL_pb");

    QString listed;
    // For 12 duplicates this builds d01 to d11, one per line, followed by the line of dots; d12
    // goes unnamed.
    for (int i = 0; i < c.listed; ++i)
        listed += names.at(i) + '\n';
    if (c.ellipsis)
        listed += QStringLiteral(".......\n");
    ASSERT_EQ(dialogs.script().questions.size(), 1);
    EXPECT_EQ(dialogs.script().questions.at(0).text, QStringLiteral("以下型号为重复添加：\n%1已被忽略.").arg(listed));
    EXPECT_EQ(store.getWork("B")->DefectList, names);
}

TEST_F(QWorkMgrUITest, AddingWithoutASelectedThumbnailDoesNothing)
{
    open();
    press("work_SelectALL_pb");
    // An add with no selection returns without saving or reporting, whereas a removal with no
    // selection does count as a change; see the ClosingReports cases.
    EXPECT_FALSE(saved());
    EXPECT_TRUE(dialogs.script().questions.isEmpty());
    EXPECT_EQ(closeAndCountReports(), 0);
}

// m1 is listed twice: one selected row takes every occurrence out.
TEST_F(QWorkMgrUITest, RemovingModelsTakesTheSelectedRowsOut)
{
    store.getWork("A")->DefectList = QStringList{"m1", "m2", "m3", "m1"};
    open();
    // Only the first m1 row gets selected, because the helper looks the name up with indexOf().
    // The second m1 must vanish with it for the list to end as just m2.
    selectModelRows({"m1", "m3"});
    press("work_SelectALLR_pb");

    EXPECT_EQ(store.getWork("A")->DefectList, QStringList{"m2"});
    EXPECT_EQ(fileModels("A"), QStringList{"m2"});
    EXPECT_EQ(modelRows(), QStringList{"m2"});
    EXPECT_EQ(thumbnails(), QStringList{"m2"});
    EXPECT_EQ(label("work_Num_label"), QStringLiteral("共 1 个"));
    EXPECT_EQ(closeAndCountReports(), 1);
}

TEST_F(QWorkMgrUITest, UsingAnOrderMakesItTheOneInUse)
{
    // This spy covers the whole test, so the count of one at the end also shows that using the
    // order did not report by itself before the close.
    QSignalSpy reports(&window(), &QWorkMgrUI::sgUpdatedefect);
    open();
    clickOrder("B");
    press("work_Edit_pb");

    EXPECT_EQ(store.currentWork(), QStringLiteral("B"));
    EXPECT_EQ(file().value("DefectUse").toString(), QStringLiteral("B"));
    EXPECT_EQ(text("state_lineEdit"), QStringLiteral("工单 B 被设为应用"));
    EXPECT_EQ(orderModel()->index(1, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(orderModel()->index(1, 1).data(Qt::BackgroundRole).value<QBrush>().color(), kInUse);
    EXPECT_EQ(orderModel()->index(0, 1).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    // The main window re-reads the models in use when the window reports on its close.
    QStringList shown;
    // Reads the store while the signal is being delivered, which shows that B is already the order
    // in use when listeners are told.
    QObject::connect(&window(), &QWorkMgrUI::sgUpdatedefect, [&] { shown = store.currentModels(); });
    window().close();
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(shown, QStringList{"m3"});
}

TEST_F(QWorkMgrUITest, TheOrderInUseIsNotDeleted)
{
    open();
    clickOrder("A");
    press("workmgr_Del");

    ASSERT_EQ(dialogs.script().questions.size(), 1);
    const IOperatorDialogs::Question &box = dialogs.script().questions.at(0);
    EXPECT_EQ(box.kind, IOperatorDialogs::MessageKind::Warning);
    EXPECT_EQ(box.title, QStringLiteral("警告"));
    EXPECT_EQ(box.text, QStringLiteral("A任务单正在使用不能被删除,请先切换到其他任务单,再删除该任务单？"));
    EXPECT_TRUE(box.withCancel);
    // The refusal must leave every trace untouched: the order is still in the store, no file was
    // written and the close stays silent.
    EXPECT_NE(store.getWork("A"), nullptr);
    EXPECT_FALSE(saved());
    EXPECT_EQ(closeAndCountReports(), 0);
}

TEST_F(QWorkMgrUITest, AnotherOrderIsDeletedOnlyWhenConfirmed)
{
    open();
    // The answers are taken in turn: the first delete is declined, the second confirmed.
    dialogs.script().questionAnswers = {false, true};
    clickOrder("B");
    press("workmgr_Del");
    EXPECT_NE(store.getWork("B"), nullptr);
    EXPECT_FALSE(saved());
    clickOrder("B");
    press("workmgr_Del");

    ASSERT_EQ(dialogs.script().questions.size(), 2);
    EXPECT_EQ(dialogs.script().questions.at(1).text, QStringLiteral("是否要删除 B 模型？"));
    EXPECT_EQ(dialogs.script().questions.at(1).okText, QStringLiteral("确定"));
    EXPECT_EQ(dialogs.script().questions.at(1).cancelText, QStringLiteral("取消"));
    EXPECT_EQ(store.getWork("B"), nullptr);
    EXPECT_EQ(orderRows(), QStringList{"A"});
    EXPECT_EQ(file().value("items").toObject().keys(), QStringList{"A"});
    // Two attempts, one of them declined, still give a single report, since the window reports
    // once per close.
    EXPECT_EQ(closeAndCountReports(), 1);
}

// Plays the operator in the work-order dialog: enters a name and a remark and presses OK.
ScriptedOperatorDialogs::DialogAnswer enter(const QString &name, const QString &remark)
{
    // The name and remark are captured by value because the function runs later, inside the button
    // press that opens the dialog, when the arguments of enter() no longer exist.
    return [name, remark](QDialog &dialog) {
        dialog.findChild<QLineEdit *>("lineEdit_key")->setText(name);
        dialog.findChild<QTextEdit *>("textEdit_about")->setPlainText(remark);
        dialog.findChild<QPushButton *>("m_OK")->click();
        return dialog.result();
    };
}

TEST_F(QWorkMgrUITest, AddingAnOrderStoresTheDialogsWorkOrder)
{
    open();
    dialogs.script().dialogAnswers = {enter("夜班", "两班")};
    press("workmgr_Add");

    ASSERT_NE(store.getWork("夜班"), nullptr);
    EXPECT_EQ(store.getWork("夜班")->about, QStringLiteral("两班"));
    EXPECT_TRUE(store.getWork("夜班")->DefectList.isEmpty());
    EXPECT_EQ(orderRows(), (QStringList{"A", "B", "夜班"}));
    // The file keeps "lists" for the sequence of the orders apart from "items" for their contents,
    // so a new order has to appear in both.
    EXPECT_EQ(file().value("lists").toArray().size(), 3);
    EXPECT_EQ(dialogs.script().dialogTitles, QStringList{"工单信息设置"});
}

TEST_F(QWorkMgrUITest, RenamingTheOrderInUseKeepsItInUse)
{
    open();
    dialogs.script().dialogAnswers = {enter("A2", "renamed")};
    clickOrder("A");
    press("workmgr_Mod");

    EXPECT_EQ(store.currentWork(), QStringLiteral("A2"));
    // The renamed order keeps its place as well as its models; it is not removed and appended
    // after B.
    EXPECT_EQ(orderRows(), (QStringList{"A2", "B"}));
    EXPECT_EQ(orderModel()->index(0, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(file().value("DefectUse").toString(), QStringLiteral("A2"));
    EXPECT_EQ(store.currentModels(), (QStringList{"m1", "m2"}));
    EXPECT_EQ(closeAndCountReports(), 1);
}

TEST_F(QWorkMgrUITest, RenamingToATakenNameIsRefused)
{
    open();
    dialogs.script().dialogAnswers = {[](QDialog &dialog) {
        dialog.findChild<QLineEdit *>("lineEdit_key")->setText("B");
        dialog.findChild<QPushButton *>("m_OK")->click();
        // The refusal keeps the dialog open; the operator gives up.
        dialog.reject();
        return dialog.result();
    }};
    clickOrder("A");
    press("workmgr_Mod");

    EXPECT_EQ(dialogs.script().messages, QStringList{"你输入的名称:B 重复."});
    EXPECT_EQ(orderRows(), (QStringList{"A", "B"}));
    // B keeps its own models, so the refused rename has not overwritten it with those of A.
    EXPECT_EQ(store.getWork("B")->DefectList, QStringList{"m3"});
}

// Declared ahead because the two types need each other: ReportCase holds a function taking the
// fixture, and the fixture is parameterised by ReportCase.
class QWorkMgrUIReports;

struct ReportCase
{
    const char *description;
    std::function<void(QWorkMgrUIReports &)> act;
    int reports;
};

void PrintTo(const ReportCase &c, std::ostream *os)
{
    *os << c.description;
}

// The using declarations make the fixture's protected helpers public, since the lambdas in the
// case table are not members and could not call them otherwise.
class QWorkMgrUIReports : public QWorkMgrUITest, public testing::WithParamInterface<ReportCase>
{
public:
    using QWorkMgrUITest::clickOrder;
    using QWorkMgrUITest::press;
    using QWorkMgrUITest::selectThumbnails;
    using QWorkMgrUITest::window;
};

// The expected counts show that the report follows the attempt more than its effect: a removal of
// nothing or a cancelled add, modify or delete still gives one. Changing the view, moving an order
// and the refused delete of the order in use give none.
INSTANTIATE_TEST_SUITE_P(
    ClosingReports, QWorkMgrUIReports,
    testing::Values(
        ReportCase{"nothing done", [](QWorkMgrUIReports &) {}, 0},
        ReportCase{"view modes and a click",
                   [](QWorkMgrUIReports &t) {
                       t.press("work_ShowALL_pb");
                       t.press("work_ShowNoSelect_pb");
                       t.clickOrder("B");
                   },
                   0},
        ReportCase{"a move of the order", [](QWorkMgrUIReports &t) { t.window().onRowChange(0, 2); }, 0},
        ReportCase{"models added",
                   [](QWorkMgrUIReports &t) {
                       // m3 does not belong to A, so it has a thumbnail to select only after the
                       // view is switched to all models.
                       t.press("work_ShowALL_pb");
                       t.selectThumbnails({"m3"});
                       t.press("work_SelectALL_pb");
                   },
                   1},
        ReportCase{"nothing removed", [](QWorkMgrUIReports &t) { t.press("work_SelectALLR_pb"); }, 1},
        ReportCase{"use without a current row", [](QWorkMgrUIReports &t) { t.press("work_Edit_pb"); }, 1},
        ReportCase{"add cancelled", [](QWorkMgrUIReports &t) { t.press("workmgr_Add"); }, 1},
        ReportCase{"modify cancelled",
                   [](QWorkMgrUIReports &t) {
                       t.clickOrder("B");
                       t.press("workmgr_Mod");
                   },
                   1},
        ReportCase{"delete cancelled",
                   [](QWorkMgrUIReports &t) {
                       // B is not in use, so the window asks for confirmation and receives the
                       // scripted refusal.
                       t.clickOrder("B");
                       t.press("workmgr_Del");
                   },
                   1},
        ReportCase{"delete of the order in use refused",
                   [](QWorkMgrUIReports &t) {
                       t.clickOrder("A");
                       t.press("workmgr_Del");
                   },
                   0}));

TEST_P(QWorkMgrUIReports, ClosingReportsOnlyAfterAChange)
{
    open();
    // Only the cases that raise a question use this answer, which declines it.
    dialogs.script().questionAnswers = {false};
    GetParam().act(*this);
    EXPECT_EQ(closeAndCountReports(), GetParam().reports);
    // The report clears the flag: the next close says nothing.
    open();
    EXPECT_EQ(closeAndCountReports(), 0);
}

TEST_F(QWorkMgrUITest, MovingAnOrderSavesTheNewOrder)
{
    // A third order makes the move visible: taking row 2 to row 0 turns A, B, C into C, A, B,
    // which a plain swap of the two rows would not give.
    store.addWork("C", workItem("C", {}));
    open();
    // As a drop on the order table reports it.
    emit orderTable()->sgRowChange(2, 0);
    EXPECT_EQ(store.workList(), (QStringList{"C", "A", "B"}));
    EXPECT_EQ(orderRows(), (QStringList{"C", "A", "B"}));
    EXPECT_EQ(file().value("lists").toArray().at(0).toString(), QStringLiteral("C"));
}

TEST_F(QWorkMgrUITest, RemovingAModelFromEveryOrderSavesWithoutReport)
{
    store.getWork("B")->DefectList = QStringList{"m3", "m1"};
    window().removeDefect("m1");
    // "old" is still in A because the window was never shown in this test, and untrained models
    // are dropped on showing.
    EXPECT_EQ(fileModels("A"), (QStringList{"m2", "old"}));
    EXPECT_EQ(fileModels("B"), QStringList{"m3"});
    EXPECT_EQ(closeAndCountReports(), 0);
}

TEST_F(QWorkMgrUITest, TheFilterSearchesTheWholeLibrary)
{
    open();
    QLineEdit *filter = child<QLineEdit>("work_mode_edit_models_filter");
    filter->setText("*");
    // The filter ignores both the order and the view mode, and it also finds the untrained "old",
    // which the view modes leave out.
    EXPECT_EQ(thumbnails(), (QStringList{"m1", "m2", "m3", "old"}));
    EXPECT_EQ(label("work_num_Listlabel"), QStringLiteral("共 4 个"));
    filter->setText("o");
    EXPECT_EQ(thumbnails(), QStringList{"old"});
    // The search minds the case: "M" finds neither m1, m2 nor m3.
    filter->setText("M");
    EXPECT_TRUE(thumbnails().isEmpty());
    filter->clear();
    // Clearing the filter gives the whole library and does not return to A's own models, even
    // though the button for that mode is still the disabled one.
    EXPECT_EQ(thumbnails(), (QStringList{"m1", "m2", "m3", "old"}));
    EXPECT_FALSE(child<QPushButton>("work_showSelect_pb")->isEnabled());
}

TEST_F(QWorkMgrUITest, ARewrittenDisplayPictureIsShownAnew)
{
    open();
    EXPECT_TRUE(near(thumbnailColour("m1"), Qt::red));
    ASSERT_TRUE(wheelCtrl.setDisplayPicture("m1", plain(Qt::green)));
    // Rewritten within the same instant on a fast machine: the time stamp moves on.
    QFile picture(appDir.filePath("pattern/Models/m1.jpg"));
    // ReadWrite keeps the picture's contents, where WriteOnly alone would truncate it. The file
    // has to be open for setFileTime() to work.
    ASSERT_TRUE(picture.open(QIODevice::ReadWrite));
    ASSERT_TRUE(picture.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    picture.close();
    // Typing in the filter rebuilds the thumbnails, which gives the window its occasion to pick up
    // the new picture.
    child<QLineEdit>("work_mode_edit_models_filter")->setText("m1");
    EXPECT_TRUE(near(thumbnailColour("m1"), Qt::green));
}

TEST_F(QWorkMgrUITest, TheFormsTitleComesBackOnALanguageChange)
{
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers at once, so the title can be checked on the next line. It falls back to
    // the form's own text, replacing the one the window had after init().
    QCoreApplication::sendEvent(&window(), &change);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("QWorkMgrUI"));
}

TEST_F(QWorkMgrUITest, DetectionOptionsOfTheModeBoxesAreSaved)
{
    hxGlobalConfig *config = hxsingleton<hxGlobalConfig>::instance();
    // The configuration is a shared singleton, so the starting value is set here and not assumed.
    config->useDiameter = false;
    // Bare objects can stand for the check boxes because the option is chosen by object name. An
    // unknown name or a null sender returns false and leaves the option as it was.
    QObject diameter;
    diameter.setObjectName("work_mode_UseDiameter");
    QObject other;
    other.setObjectName("work_mode_Other");
    EXPECT_TRUE(window().onModeStateChanged(&diameter, Qt::Checked));
    EXPECT_FALSE(window().onModeStateChanged(&other, Qt::Checked));
    EXPECT_FALSE(window().onModeStateChanged(nullptr, Qt::Checked));
    EXPECT_TRUE(config->useDiameter);
    const QJsonObject detection = readTextJsonFile(appDir.filePath("user/selfdefine.json")).value("alg").toObject();
    // The option is stored as a number: toInt() on a JSON boolean would return 0 and fail here.
    EXPECT_EQ(detection.value("useDiameter").toInt(), 1);
    EXPECT_TRUE(window().onModeStateChanged(&diameter, Qt::Unchecked));
    EXPECT_FALSE(config->useDiameter);
    EXPECT_TRUE(window().checkState());
    EXPECT_TRUE(window().prepareShow());
}

TEST_F(QWorkMgrUITest, SavingAModelsStateAnnouncesTheLibraryChange)
{
    // The signal is overloaded; the empty qOverload<>() picks the form without arguments.
    QSignalSpy changed(&wheelCtrl, qOverload<>(&IWheelCtrl::sgModelChanged));
    wheelCtrl.model("m2")->setDetect(true);
    window().onSaveItemState("m2");
    EXPECT_EQ(changed.count(), 1);
    // Here the flag is a JSON boolean, since toBool() on a number would return false.
    EXPECT_TRUE(readTextJsonFile(appDir.filePath("user/model.json")).value("m2").toObject().value("detect").toBool());
}

} // namespace
