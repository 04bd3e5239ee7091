/*
 * Tests the model management window together with a real controller and model library in a
 * temporary application folder. A test usually adds models, selects one, queues the operator's
 * answers, clicks a button by its object name, and then compares the widgets, the library, the
 * files, the database, the log and the signals. Answers must be queued before the click, because
 * the operation asks for them while the click is being handled. The library also holds a model NG,
 * which the window never lists and which deleting all models keeps.
 */
#include "modelmgrfixture.h"

#include "hxapppaths.h"
#include "icomparemodel.h"
#include "imagecomparemodel.h"
#include "modelmanager.h"
#include "sqliteprobe.h"
#include "templateimageset.h"
#include "wheelctrl.h"
#include "wheelmodel.h"

#include <opencv2/imgcodecs.hpp>

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cfloat>

namespace {

// Reads through the view's own model, so rows taken out by the filter are missing here as they are
// on screen.
QStringList tableViewRows(const QTableView &view)
{
    QStringList rows;
    for (int row = 0; row < view.model()->rowCount(); ++row)
        rows << view.model()->index(row, 0).data().toString();
    return rows;
}

// Every folder below `root`, relative to it, sorted.
QStringList foldersBelow(const QString &root)
{
    QStringList folders;
    // Hidden folders are included, so a folder with a leading dot would also show up in a
    // comparison.
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        folders << QDir(root).relativeFilePath(it.next());
    // The iterator promises no order; sorting makes two listings of the same tree equal.
    folders.sort();
    return folders;
}

// The order in which the window's and the controller's signals arrived.
class SignalLog : public QObject
{
public:
    // All the signals append to one list, so a test can compare their order as well as their
    // number. A log sees only what is emitted after it was made, which is why tests create it
    // after their preparations.
    SignalLog(QModelMgrDlg &window, WheelCtrl &ctrl)
    {
        // The empty qOverload picks the overload of the signal that takes no arguments.
        connect(&ctrl, qOverload<>(&IWheelCtrl::sgModelChanged), this, [this] { events << QStringLiteral("changed"); });
        connect(&window, &QModelMgrDlg::sgAddNewModel, this, [this](QString name) { events << "added " + name; });
        connect(&window, &QModelMgrDlg::sgDelOldModel, this, [this](QString name) { events << "deleted " + name; });
        connect(&window, &QModelMgrDlg::sgModeModeName, this, [this](QString, QString) { events << "renamed"; });
        // Both variants go into one entry, for example "removeModel A".
        connect(&window, &QModelMgrDlg::sgGenalData, this,
                [this](QVariant type, QVariant data) { events << type.toString() + ' ' + data.toString(); });
        connect(&window, &QModelMgrDlg::sgModifyModel, this, [this](QString name) { events << "out " + name; });
    }
    QStringList events;
};

class ModelMgrDlgTest : public ModelMgrTest
{
protected:
    // The picture list carries the name of the shown model in a dynamic property. Without a
    // selection the property gives an empty string.
    QString selected() const { return widget<QListWidget>("listWidget")->property("model").toString(); }
    QStringList listedPictures() const
    {
        QStringList names;
        const QListWidget *list = widget<QListWidget>("listWidget");
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }
    QString label(const char *name) const { return widget<QLabel>(name)->text(); }
};

// --- dispatch ----------------------------------------------------------------------------------

struct DispatchCase
{
    const char *button;
    const char *what; // what the operation shows first
};

// GoogleTest calls this to name the parameter in its output; without it the struct would be
// printed as raw bytes.
void PrintTo(const DispatchCase &c, std::ostream *os)
{
    *os << c.button;
}

class ModelMgrDispatch : public ModelMgrDlgTest, public ::testing::WithParamInterface<DispatchCase>
{
};

// With model A selected, each button starts its own operation; the operator declines or cancels.
// (m_pbTrain starts its run on a worker: the training tests follow it.)
TEST_P(ModelMgrDispatch, ButtonRunsItsOperation)
{
    addModel(QStringLiteral("A"));
    select(QStringLiteral("A"));
    ScriptedOperatorDialogs::Script &script = dialogs->script();
    // A single refusal is enough for the buttons that ask a question. Dialogs and file pickers
    // without a queued answer count as cancelled.
    script.questionAnswers = {false};
    click(GetParam().button);
    // The four sources are joined and compared with a list of one text, so the test also fails
    // when a button starts a second operation or shows something extra.
    QStringList shown = script.dialogTitles + questionTexts() + script.fileCaptions + popUps();
    EXPECT_EQ(shown, QStringList{QString::fromUtf8(GetParam().what)});
}

// m_pbMod asks nothing before it acts, so its expected text is the success message; the other
// entries name a dialog title, a question or a file caption.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ModelMgrDispatch,
    ::testing::Values(DispatchCase{"m_pbAdd", "产品信息设置"}, DispatchCase{"m_pbDel", "是否删除型号 A 产品模板"},
                      DispatchCase{"m_pbMod", "修改成功！"}, DispatchCase{"m_pbModName", "模板名修改"},
                      DispatchCase{"m_pbAddPic", "A Add Picture"},
                      DispatchCase{"m_pbTrainAll", "将对所有型号模板进行重新训练，期间系统的检测功能将不能正常运行直到模板训练完成，"
                                                   "全部重新训练模板将需要很长时间，期间将不能进行其他工作，是否继续执行？"},
                      DispatchCase{"m_pbDelAll", "即将删除模板库里的所有模板，是否继续？"}));

TEST_F(ModelMgrDlgTest, ButtonWithAnotherNameDoesNothing)
{
    addModel(QStringLiteral("A"));
    select(QStringLiteral("A"));
    // The names differ from a real one by letter case, by an added character, or are empty, so a
    // loose comparison of names in the slot would be noticed.
    for (const char *name : {"m_pbadd", "m_pbAdd2", ""}) {
        QPushButton other;
        other.setObjectName(QString::fromLatin1(name));
        // The string form of connect looks up signal and slot at run time, which lets a foreign
        // button drive the window's slot.
        QObject::connect(&other, SIGNAL(clicked()), window.get(), SLOT(onButtonClicked()));
        other.click();
    }
    EXPECT_TRUE(dialogs->script().dialogTitles.isEmpty());
    EXPECT_TRUE(dialogs->script().questions.isEmpty());
    EXPECT_TRUE(popUps().isEmpty());
}

// --- list, filter, display ---------------------------------------------------------------------

TEST_F(ModelMgrDlgTest, ShowingListsEveryModelButNgAndTheFilterNarrowsIt)
{
    ASSERT_TRUE(showWidget(*window));
    EXPECT_TRUE(tableViewRows(*widget<QTableView>("ModelMgr_Models_tableView")).isEmpty());
    EXPECT_EQ(label("ModelMgr_label_Model_number"), QStringLiteral("共 0 个型号"));
    // The models are added while the window is hidden; the next show must pick them up.
    window->hide();
    for (const char *name : {"A01", "B02", "cA"})
        addModel(QString::fromLatin1(name));
    ASSERT_TRUE(showWidget(*window));
    const QTableView &table = *widget<QTableView>("ModelMgr_Models_tableView");
    EXPECT_EQ(tableViewRows(table), (QStringList{"A01", "B02", "cA"}));
    EXPECT_EQ(label("ModelMgr_label_Model_number"), QStringLiteral("共 3 个型号"));

    QLineEdit &find = *widget<QLineEdit>("ModelMgr_find_lineEdit");
    find.setText(QStringLiteral("A"));
    EXPECT_EQ(tableViewRows(table), (QStringList{"A01", "cA"})) << "case-sensitive substring";
    EXPECT_EQ(label("ModelMgr_label_Model_number"), QStringLiteral("共 2 个型号"));
    // No name contains a star, yet three rows come back: the star stands for everything and is not
    // searched for literally.
    find.setText(QStringLiteral("*"));
    EXPECT_EQ(tableViewRows(table).size(), 3);
    // This text alone would leave A01 and B02. After the window is shown again the field still
    // says 0, but all three rows are listed.
    find.setText(QStringLiteral("0"));
    window->hide();
    ASSERT_TRUE(showWidget(*window));
    EXPECT_EQ(find.text(), QStringLiteral("0")) << "the filter text survives";
    EXPECT_EQ(tableViewRows(table).size(), 3) << "but showing lists every model";
}

TEST_F(ModelMgrDlgTest, ClickedRowShowsTheModelsValuesThresholdAndPictures)
{
    WheelModel &model = addModel(QStringLiteral("A"), 3);
    model.setDiameter(450.5);
    model.setHeight(200);
    model.setAddTrain(false);
    // A cast to a reference throws when the model holds another kind of compare model, so a wrong
    // type cannot go unnoticed as a null pointer would.
    auto &compare = dynamic_cast<ImageCompareModel &>(*model.getCompareModel());
    compare.setFalseSampleMinDis(3.0);
    compare.setDisThre(1.5);
    compare.setRepeatNum(7);
    appDir.writeFile(QStringLiteral("user/systemfile.ini"), "[MinImgs]\nMinNum=10\n");
    // The window is built after the settings file is written, so the minimum of 10 applies to it.
    // The fixture's own window already existed by then.
    QModelMgrDlg fresh(ctrl.get(), nullptr);
    ASSERT_TRUE(showWidget(fresh));
    QTableView &table = *fresh.findChild<QTableView *>(QStringLiteral("ModelMgr_Models_tableView"));
    // Item views take mouse events on their viewport, and the row has a usable rectangle only once
    // the window has been shown.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(table.model()->index(0, 0)).center());

    auto field = [&](const char *name) { return fresh.findChild<QLineEdit *>(QString::fromLatin1(name))->text(); };
    EXPECT_EQ(field("ModelMgr_model_edit"), QStringLiteral("A"));
    EXPECT_EQ(field("ModelMgr_model_edit_diameter"), QStringLiteral("450.5"));
    EXPECT_EQ(field("ModelMgr_model_edit_height"), QStringLiteral("200"));
    EXPECT_FALSE(fresh.findChild<QCheckBox *>(QStringLiteral("checkBox"))->isChecked());
    EXPECT_EQ(fresh.findChild<QSpinBox *>(QStringLiteral("ModelMgr_model_Repet_spinBox"))->value(), 7);
    const QSlider &slider = *fresh.findChild<QSlider *>(QStringLiteral("ModelMgr_horizontalSlider"));
    EXPECT_TRUE(slider.isEnabled());
    // The slider gives the threshold as a share of the foreign distance: 1.5 of 3.0 is 50 percent.
    EXPECT_EQ(slider.value(), 50);
    EXPECT_EQ(fresh.findChild<QLabel *>(QStringLiteral("ModelMgr_Num"))->text(), QStringLiteral("50%"));
    const QListWidget &list = *fresh.findChild<QListWidget *>(QStringLiteral("listWidget"));
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.property("model").toString(), QStringLiteral("A"));
    EXPECT_EQ(list.iconSize(), QSize(100, 100));
    EXPECT_EQ(fresh.findChild<QLabel *>(QStringLiteral("label_imgNum"))->text(),
              QStringLiteral("共 3 个图像,图像数量少于 10 个,请及时补充训练样本."));
}

// With MinNum 3 the picture-count line warns for fewer pictures only: 3 are enough.
TEST_F(ModelMgrDlgTest, PictureCountLineWarnsBelowTheMinimumOnly)
{
    appDir.writeFile(QStringLiteral("user/systemfile.ini"), "[MinImgs]\nMinNum=3\n");
    QModelMgrDlg fresh(ctrl.get(), nullptr);
    // Zero is below the minimum of 3 as well but gives the plain line; of these cases only 2
    // pictures bring the warning.
    const struct
    {
        int pictures;
        const char *line;
    } cases[] = {{0, "共 0 个图像"},
                 {2, "共 2 个图像,图像数量少于 3 个,请及时补充训练样本."},
                 {3, "共 3 个图像"},
                 {4, "共 4 个图像"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pictures);
        const QString name = QStringLiteral("M%1").arg(c.pictures);
        addModel(name, c.pictures);
        // The slot is called directly, so the window need not be shown and no row has to be
        // clicked.
        fresh.onShowModelInfo(name);
        EXPECT_EQ(fresh.findChild<QLabel *>(QStringLiteral("label_imgNum"))->text(), QString::fromUtf8(c.line));
    }
}

TEST_F(ModelMgrDlgTest, ThresholdOutsideTheSliderShowsItsOwnPercentage)
{
    WheelModel &model = addModel(QStringLiteral("A"));
    auto &compare = dynamic_cast<ImageCompareModel &>(*model.getCompareModel());
    select(QStringLiteral("A"));
    EXPECT_FALSE(widget<QSlider>("ModelMgr_horizontalSlider")->isEnabled()) << "no foreign distance yet";
    EXPECT_EQ(label("ModelMgr_Num"), QStringLiteral("0%"));
    EXPECT_EQ(label("label_imgNum"), QStringLiteral("共 0 个图像"));

    compare.setFalseSampleMinDis(3.0);
    // 6.0 of 3.0 is 200 percent. The slider stops at its end, 100, while the label shows the
    // computed number.
    compare.setDisThre(6.0);
    select(QStringLiteral("A"));
    EXPECT_EQ(widget<QSlider>("ModelMgr_horizontalSlider")->value(), 100);
    EXPECT_EQ(label("ModelMgr_Num"), QStringLiteral("200%")) << "the label keeps the unclamped number";
}

TEST_F(ModelMgrDlgTest, MissingDisplayPictureIsMadeAgainFromTheFirstTemplatePicture)
{
    WheelModel &model = addModel(QStringLiteral("A"), 2);
    // The stored path uses backslashes and starts at the application folder; the same picture is
    // checked below with forward slashes.
    model.setPicPath(QStringLiteral(R"(\pattern\Models\A.jpg)"));
    // The file must be absent first, or its presence after the selection would prove nothing.
    ASSERT_FALSE(QFileInfo::exists(appDir.filePath(QStringLiteral("pattern/Models/A.jpg"))));
    select(QStringLiteral("A"));
    EXPECT_TRUE(QFileInfo::exists(appDir.filePath(QStringLiteral("pattern/Models/A.jpg"))));
    EXPECT_EQ(model.getPicPath(), QStringLiteral(R"(\pattern\Models\A.jpg)"));
    EXPECT_EQ(widget<QLabel>("ModelMgr_modelpic_lable")->pixmap(Qt::ReturnByValue).size(), QSize(129, 129));
}

TEST_F(ModelMgrDlgTest, DeleteAllButtonFollowsTheUserLevel)
{
    // A button in a hidden window never counts as visible, so the window has to be shown before
    // the level is tested.
    ASSERT_TRUE(showWidget(*window));
    QPushButton &deleteAll = *button("m_pbDelAll");
    EXPECT_FALSE(deleteAll.isVisible());
    window->setUserLevel(5);
    EXPECT_TRUE(deleteAll.isVisible());
    window->setUserLevel(4);
    EXPECT_FALSE(deleteAll.isVisible());
}

// --- add ---------------------------------------------------------------------------------------

TEST_F(ModelMgrDlgTest, AddMakesTheFolderRowOptionsAndLogThenTellsTheMainWindow)
{
    SignalLog signalLog(*window, *ctrl);
    dialogs->script().dialogAnswers = {newModel(QStringLiteral("A01"), QStringLiteral("450"), QStringLiteral("200"),
                                                QStringLiteral("5"))};
    click("m_pbAdd");

    EXPECT_EQ(dialogs->script().dialogTitles, QStringList{QStringLiteral("产品信息设置")});
    EXPECT_TRUE(QFileInfo(appDir.filePath(QStringLiteral("pattern/template/A01"))).isDir());
    const WheelModel *model = ctrl->modelManager()->getModel(QStringLiteral("A01"));
    ASSERT_NE(model, nullptr);
    // Detection and channel are not entered in the dialog; these are the values a new model starts
    // with.
    EXPECT_TRUE(model->isDetect());
    EXPECT_EQ(model->getChannel(), 0);
    EXPECT_EQ(model->getDiameter(), 450.0);
    EXPECT_EQ(model->getHeight(), 200.0);
    EXPECT_EQ(model->getRotate(), 5);
    EXPECT_EQ(tableRows(), QStringList{QStringLiteral("A01")});
    // The options file holds one object for each model, keyed by the model's name.
    const QJsonObject options =
        QJsonDocument::fromJson(appDir.readFile(QStringLiteral("user/model.json"))).object();
    EXPECT_TRUE(options.value(QStringLiteral("A01")).toObject().value(QStringLiteral("detect")).toBool());
    // The press is logged before the dialog opens and the success afterwards, so a cancelled add
    // leaves just the first row.
    EXPECT_EQ(logRows(), (QStringList{"admin:按下了添加模板按钮", "admin:添加了一个新的模型:A01"}));
    EXPECT_EQ(tableViewRows(*widget<QTableView>("ModelMgr_Models_tableView")), QStringList{QStringLiteral("A01")});
    EXPECT_EQ(label("ModelMgr_label_Model_number"), QStringLiteral("共 1 个型号"));
    EXPECT_EQ(selected(), QStringLiteral("A01"));
    EXPECT_EQ(widget<QLineEdit>("ModelMgr_model_edit")->text(), QStringLiteral("A01"));
    EXPECT_FALSE(widget<QSlider>("ModelMgr_horizontalSlider")->isEnabled());
    // The library's change comes first, so a receiver of the window's signal already finds A01 in
    // the library.
    EXPECT_EQ(signalLog.events, (QStringList{"changed", "added A01"}));
}

TEST_F(ModelMgrDlgTest, CancelledAddLeavesOnlyItsLogRow)
{
    SignalLog signalLog(*window, *ctrl);
    // No dialog answer is queued, so the dialog counts as cancelled.
    click("m_pbAdd");
    EXPECT_EQ(logRows(), QStringList{QStringLiteral("admin:按下了添加模板按钮")});
    EXPECT_EQ(ctrl->modelNames(), QStringList{QStringLiteral("NG")});
    EXPECT_TRUE(signalLog.events.isEmpty());
}

TEST_F(ModelMgrDlgTest, AddTheLibraryRefusesShowsTheFailureAndLeavesNoFolder)
{
    SignalLog signalLog(*window, *ctrl);
    // While changes are held the library refuses to add, which brings out the failure path
    // although the name itself is valid.
    ctrl->modelManager()->holdChanges();
    dialogs->script().dialogAnswers = {newModel(QStringLiteral("A01"))};
    click("m_pbAdd");
    ctrl->modelManager()->releaseChanges();

    EXPECT_EQ(questionTexts(), QStringList{QStringLiteral("型号操作失败，详见日志")});
    EXPECT_EQ(ctrl->modelNames(), QStringList{QStringLiteral("NG")});
    EXPECT_FALSE(QFileInfo::exists(appDir.filePath(QStringLiteral("pattern/template/A01"))));
    EXPECT_TRUE(signalLog.events.isEmpty());
}

TEST_F(ModelMgrDlgTest, HostileNamesAreRefusedAndNothingIsMadeOutsideTheLibrary)
{
    addModel(QStringLiteral("A"));
    select(QStringLiteral("A"));
    // Taken after the model's own folder was made. Comparing the whole tree at the end shows a
    // folder made in the wrong place, for example by ../x, which would land beside the template
    // folder.
    const QStringList before = foldersBelow(appDir.path());
    const QString refusal = QStringLiteral("型号名不能为空、不能是 . 或 ..，也不能含 / \\ 或控制字符");
    for (const QString &name : {QStringLiteral(".."), QStringLiteral("a/b"), QStringLiteral("a\\b"),
                                QStringLiteral("a\nb"), QStringLiteral("../x")}) {
        SCOPED_TRACE(name.toStdString());
        dialogs->script().questions.clear();
        // The first answer serves the add dialog and the second the rename dialog, so each name is
        // tried on both and must be refused twice.
        dialogs->script().dialogAnswers = {newModel(name), newName(name)};
        click("m_pbAdd");
        click("m_pbModName");
        EXPECT_EQ(questionTexts(), (QStringList{refusal, refusal}));
    }
    EXPECT_EQ(foldersBelow(appDir.path()), before);
    EXPECT_EQ(ctrl->modelNames(), (QStringList{"A", "NG"}));
}

// --- modify ------------------------------------------------------------------------------------

TEST_F(ModelMgrDlgTest, ModifyStoresTheFieldsThresholdAndCountAndReportsSuccess)
{
    WheelModel &model = addModel(QStringLiteral("A"));
    auto &compare = dynamic_cast<ImageCompareModel &>(*model.getCompareModel());
    compare.setFalseSampleMinDis(2.0);
    compare.setDisThre(1.0);
    select(QStringLiteral("A"));
    widget<QLineEdit>("ModelMgr_model_edit_height")->setText(QString());
    widget<QLineEdit>("ModelMgr_model_edit_diameter")->setText(QStringLiteral("610"));
    widget<QSlider>("ModelMgr_horizontalSlider")->setValue(40);
    widget<QSpinBox>("ModelMgr_model_Repet_spinBox")->setValue(6);
    click("m_pbMod");

    EXPECT_EQ(model.getHeight(), 0.0) << "an empty field stores 0";
    EXPECT_EQ(model.getDiameter(), 610.0);
    // The slider runs from DBL_MIN to the foreign distance of 2.0, so position 40 gives about 0.8.
    // The lower end is the smallest normal positive double, so position 0 gives a threshold just
    // above zero.
    EXPECT_DOUBLE_EQ(compare.getDisThre(), DBL_MIN + 40 * (2.0 - DBL_MIN) / 100);
    EXPECT_EQ(compare.getRepeatNum(), 6);
    // Loading into a new object shows that the values reached the file and not just the model in
    // memory.
    ImageCompareModel stored;
    ASSERT_TRUE(stored.load(hxAppPaths::toCvPath(appDir.filePath(QStringLiteral("pattern/template/A/model.yml")))));
    EXPECT_DOUBLE_EQ(stored.getDisThre(), compare.getDisThre());
    EXPECT_EQ(stored.getRepeatNum(), 6);
    const SqliteProbe table(appDir.filePath(QStringLiteral("pattern/modelTemplate.db")));
    // The diameter is kept in the database table, while threshold and count are kept in the model
    // file, so both stores are read.
    EXPECT_EQ(table.value(QStringLiteral("SELECT diameter FROM modelTable WHERE model = 'A'")).toDouble(), 610.0);
    EXPECT_EQ(logRows(), QStringList{QStringLiteral("admin:修改了模板:A 的参数")});
    EXPECT_EQ(popUps(), QStringList{QStringLiteral("修改成功！")});
}

TEST_F(ModelMgrDlgTest, ModifyOutOfTrainingTellsTheMainWindowOnceWhenTheWindowCloses)
{
    addModel(QStringLiteral("A"));
    SignalLog signalLog(*window, *ctrl);
    QSignalSpy updated(window.get(), &QModelMgrDlg::sgUpdatedefect);
    ASSERT_TRUE(showWidget(*window));
    select(QStringLiteral("A"));
    widget<QCheckBox>("checkBox")->setChecked(false);
    click("m_pbMod");
    click("m_pbMod");
    EXPECT_FALSE(ctrl->modelManager()->getModel(QStringLiteral("A"))->isAddTrain());
    // Each press reports the model at once, while the update signal waits until the window closes
    // and then comes once for both presses.
    EXPECT_EQ(signalLog.events, (QStringList{"out A", "out A"}));
    window->close();
    EXPECT_EQ(updated.count(), 1);
    // Opening and closing again without a modification must not repeat the report, so the pending
    // state has to be cleared by the first close.
    ASSERT_TRUE(showWidget(*window));
    window->close();
    EXPECT_EQ(updated.count(), 1) << "no new modification, no second report";
}

TEST_F(ModelMgrDlgTest, ModifyThatCannotStoreTheModelFileReportsTheFailure)
{
    addModel(QStringLiteral("A"));
    select(QStringLiteral("A"));
    // A folder where the model file would go.
    appDir.makeDir(QStringLiteral("pattern/template/A/model.yml"));
    click("m_pbMod");
    EXPECT_EQ(questionTexts(), QStringList{QStringLiteral("型号操作失败，详见日志")});
    EXPECT_TRUE(popUps().isEmpty());
}

// --- delete ------------------------------------------------------------------------------------

TEST_F(ModelMgrDlgTest, DeleteRemovesTheModelAndItsFilesAndTellsTheMainWindow)
{
    addModel(QStringLiteral("A"), 2).setPicPath(QStringLiteral(R"(\pattern\Models\A.jpg)"));
    addModel(QStringLiteral("B"));
    select(QStringLiteral("A"));
    // Showing A made its display picture from its first template picture.
    const QString displayPicture = appDir.filePath(QStringLiteral("pattern/Models/A.jpg"));
    ASSERT_TRUE(QFileInfo::exists(displayPicture));
    // Connected after the selection, so just the signals of the delete are compared.
    SignalLog signalLog(*window, *ctrl);
    dialogs->script().questionAnswers = {true};
    click("m_pbDel");

    EXPECT_EQ(questionTexts(), QStringList{QStringLiteral("是否删除型号 A 产品模板")});
    EXPECT_EQ(ctrl->modelNames(), (QStringList{"B", "NG"}));
    EXPECT_FALSE(QFileInfo::exists(appDir.filePath(QStringLiteral("pattern/template/A"))));
    EXPECT_FALSE(QFileInfo::exists(displayPicture));
    EXPECT_EQ(tableRows(), QStringList{QStringLiteral("B")});
    EXPECT_EQ(tableViewRows(*widget<QTableView>("ModelMgr_Models_tableView")), QStringList{QStringLiteral("B")});
    EXPECT_EQ(label("ModelMgr_label_Model_number"), QStringLiteral("共 1 个型号"));
    EXPECT_EQ(logRows(), (QStringList{"admin:按下了删除模板按钮", "admin:删除了模板:A"}));
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_EQ(widget<QListWidget>("listWidget")->count(), 0);
    // The library has already changed when the window sends its two signals, and the general one
    // comes before the specific one.
    EXPECT_EQ(signalLog.events, (QStringList{"changed", "removeModel A", "deleted A"}));
}

TEST_F(ModelMgrDlgTest, DeclinedDeleteKeepsTheModelButLogsThePress)
{
    addModel(QStringLiteral("A"));
    select(QStringLiteral("A"));
    dialogs->script().questionAnswers = {false};
    click("m_pbDel");
    EXPECT_EQ(ctrl->modelNames(), (QStringList{"A", "NG"}));
    // The press is logged before the question, so declining does not take the row back.
    EXPECT_EQ(logRows(), QStringList{QStringLiteral("admin:按下了删除模板按钮")});
}

TEST_F(ModelMgrDlgTest, DeleteWithoutSelectionOrOfAModelGoneMeanwhileIsRefused)
{
    click("m_pbDel");
    addModel(QStringLiteral("A"));
    select(QStringLiteral("A"));
    // The model is deleted behind the window's back and the window still has A selected. The
    // delete must therefore look the name up again and not trust the selection.
    ASSERT_TRUE(ctrl->modelManager()->deleteModel(QStringLiteral("A")));
    click("m_pbDel");
    EXPECT_EQ(questionTexts(), (QStringList{"请选择一个您要删除的型号", "请选择一个您要删除的型号"}));
    // A refused press leaves no log row, unlike a press that is declined at the question.
    EXPECT_TRUE(logRows().isEmpty());
}

TEST_F(ModelMgrDlgTest, DeleteAllDeletesEveryModelButNgAfterTwoConfirmations)
{
    addModel(QStringLiteral("A"), 1);
    addModel(QStringLiteral("B"));
    select(QStringLiteral("A"));
    SignalLog signalLog(*window, *ctrl);
    dialogs->script().questionAnswers = {true, true};
    click("m_pbDelAll");

    // The two answers belong to the first two texts; the third is the closing message.
    EXPECT_EQ(questionTexts(), (QStringList{"即将删除模板库里的所有模板，是否继续？", "再次确认，是否全部删除？",
                                            "全部删除完成!!!"}));
    EXPECT_EQ(ctrl->modelNames(), QStringList{QStringLiteral("NG")}) << "NG stays";
    EXPECT_TRUE(tableRows().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(appDir.filePath(QStringLiteral("pattern/template/A"))));
    // Two models give two library changes. The window sends no signal for the single models,
    // unlike a delete of one model.
    EXPECT_EQ(signalLog.events, (QStringList{"changed", "changed"}));
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_TRUE(logRows().isEmpty());
}

TEST_F(ModelMgrDlgTest, DeleteAllOnALibraryOfNgAloneSaysThereIsNoModel)
{
    dialogs->script().questionAnswers = {true, true};
    click("m_pbDelAll");
    // Both confirmations come before the library is found to hold no deletable model. The value()
    // call gives an empty string if there is no third text, so the check fails without an index
    // error.
    EXPECT_EQ(questionTexts().value(2), QStringLiteral("没有模板!!!"));
    EXPECT_EQ(ctrl->modelNames(), QStringList{QStringLiteral("NG")});
}

TEST_F(ModelMgrDlgTest, DeleteAllChecksTheUserLevelItself)
{
    addModel(QStringLiteral("A"));
    // The level is lowered on the controller and not on the window, so the operation has to check
    // it itself. The refusal comes before the first confirmation, and the queued answers stay
    // unused.
    ctrl->setUser(QStringLiteral("worker"), 4);
    dialogs->script().questionAnswers = {true, true};
    click("m_pbDelAll");
    EXPECT_EQ(questionTexts(), QStringList{QStringLiteral("当前用户没有删除所有模板的权限")});
    EXPECT_EQ(ctrl->modelNames(), (QStringList{"A", "NG"}));
}

TEST_F(ModelMgrDlgTest, DeleteAllStopsAtAModelTheLibraryKeeps)
{
    addModel(QStringLiteral("A"));
    addModel(QStringLiteral("B"));
    SignalLog signalLog(*window, *ctrl);
    // The library refuses the first delete, and the operation ends there with the failure message
    // instead of the completion message.
    ctrl->modelManager()->holdChanges();
    dialogs->script().questionAnswers = {true, true};
    click("m_pbDelAll");
    ctrl->modelManager()->releaseChanges();
    EXPECT_EQ(questionTexts().value(2), QStringLiteral("型号操作失败，详见日志"));
    EXPECT_EQ(ctrl->modelNames(), (QStringList{"A", "B", "NG"}));
    EXPECT_TRUE(signalLog.events.isEmpty());
}

// --- rename ------------------------------------------------------------------------------------

TEST_F(ModelMgrDlgTest, RenameMovesTheModelItsFilesAndItsRowAndTellsOnlyTheTable)
{
    WheelModel &model = addModel(QStringLiteral("A"), 2);
    // Channel and training flag are set to values that a new model does not have, so the check of
    // the options below shows that they moved with the name.
    model.setChannel(3);
    model.setAddTrain(false);
    appDir.makeDir(QStringLiteral("pattern/Models"));
    ASSERT_TRUE(cv::imwrite(hxAppPaths::toCvPath(appDir.filePath(QStringLiteral("pattern/Models/A.jpg"))),
                            hubPicture(5, 64)));
    model.setPicPath(QStringLiteral(R"(\pattern\Models\A.jpg)"));
    addModel(QStringLiteral("C"));
    select(QStringLiteral("A"));
    SignalLog signalLog(*window, *ctrl);
    dialogs->script().dialogAnswers = {newName(QStringLiteral("B"))};
    click("m_pbModName");

    EXPECT_EQ(dialogs->script().dialogTitles, QStringList{QStringLiteral("模板名修改")});
    EXPECT_EQ(ctrl->modelNames(), (QStringList{"B", "C", "NG"}));
    EXPECT_EQ(tableRows(), (QStringList{"B", "C"}));
    EXPECT_EQ(tableViewRows(*widget<QTableView>("ModelMgr_Models_tableView")), (QStringList{"B", "C"}));
    EXPECT_FALSE(QFileInfo::exists(appDir.filePath(QStringLiteral("pattern/template/A"))));
    // Two files are the two template pictures; they arrive in the new folder while the old one
    // disappears.
    EXPECT_EQ(QDir(appDir.filePath(QStringLiteral("pattern/template/B"))).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(QFileInfo::exists(appDir.filePath(QStringLiteral("pattern/Models/B.jpg"))));
    EXPECT_FALSE(QFileInfo::exists(appDir.filePath(QStringLiteral("pattern/Models/A.jpg"))));
    EXPECT_EQ(model.getPicPath(), QStringLiteral(R"(\pattern\Models\B.jpg)"));
    const QJsonObject options =
        QJsonDocument::fromJson(appDir.readFile(QStringLiteral("user/model.json"))).object();
    EXPECT_EQ(options.value(QStringLiteral("B")).toObject(),
              (QJsonObject{{"channel", 3}, {"detect", model.isDetect()}, {"addTrain", false}}))
        << "the next start reads B's options";
    EXPECT_EQ(selected(), QStringLiteral("B"));
    EXPECT_EQ(listedPictures().size(), 2);
    // The library signals one change, and none of the window's add, delete or rename signals is
    // sent.
    EXPECT_EQ(signalLog.events, QStringList{QStringLiteral("changed")}) << "no window signal";
    EXPECT_TRUE(logRows().isEmpty());
}

TEST_F(ModelMgrDlgTest, RenameToATakenNameIsRefusedByTheDialog)
{
    addModel(QStringLiteral("A"));
    addModel(QStringLiteral("B"));
    select(QStringLiteral("A"));
    // The list includes A itself: keeping the old name is refused like any other taken name.
    for (const char *taken : {"A", "B", "NG"}) {
        dialogs->script().dialogAnswers = {newName(QString::fromLatin1(taken))};
        click("m_pbModName");
    }
    const QString taken = QStringLiteral("型号库中已包含该型号，请重新设置型号名！");
    EXPECT_EQ(questionTexts(), (QStringList{taken, taken, taken}));
    EXPECT_EQ(ctrl->modelNames(), (QStringList{"A", "B", "NG"}));
}

TEST_F(ModelMgrDlgTest, RenameTheLibraryRefusesShowsTheFailure)
{
    addModel(QStringLiteral("A"));
    select(QStringLiteral("A"));
    SignalLog signalLog(*window, *ctrl);
    // Something in the way where the new folder would go.
    appDir.makeDir(QStringLiteral("pattern/template/B"));
    dialogs->script().dialogAnswers = {newName(QStringLiteral("B"))};
    click("m_pbModName");
    EXPECT_EQ(questionTexts(), QStringList{QStringLiteral("型号操作失败，详见日志")});
    // A folder already stands at the target, so the rename fails and the model must keep its old
    // name.
    EXPECT_EQ(ctrl->modelNames(), (QStringList{"A", "NG"}));
    EXPECT_TRUE(signalLog.events.isEmpty());
}

// --- template pictures -------------------------------------------------------------------------

TEST_F(ModelMgrDlgTest, FirstBatchGivesTheSpokeCountAndLaterBatchesKeepIt)
{
    WheelModel &model = addModel(QStringLiteral("A"));
    select(QStringLiteral("A"));
    // The first batch holds pictures with 6 spokes and the second one with 7, so a count estimated
    // again from the later batch would show.
    dialogs->script().fileListAnswers = {{pictureFile("six.png", hubPicture(6, 400, 3)),
                                          pictureFile("six2.png", hubPicture(6, 400, 4))},
                                         {pictureFile("seven.png", hubPicture(7, 400, 5))}};
    click("m_pbAddPic");
    EXPECT_EQ(dialogs->script().fileFilters, QStringList{QStringLiteral("Picture(*.bmp *.jpg *.png)")});
    EXPECT_EQ(model.getCompareModel()->getRepeatNum(), 6);
    EXPECT_EQ(widget<QSpinBox>("ModelMgr_model_Repet_spinBox")->value(), 6);
    EXPECT_EQ(listedPictures().size(), 2);
    EXPECT_EQ(label("label_imgNum"), QStringLiteral("共 2 个图像"));

    // The operator corrects the count; a later batch keeps it.
    widget<QSpinBox>("ModelMgr_model_Repet_spinBox")->setValue(9);
    // The corrected 9 equals neither 6 nor 7, so neither estimate could pass for it after the next
    // batch.
    click("m_pbMod");
    ASSERT_EQ(model.getCompareModel()->getRepeatNum(), 9);
    click("m_pbAddPic");
    EXPECT_EQ(dialogs->script().fileDirectories.value(1), appDir.filePath(QStringLiteral("incoming/six.png")))
        << "the next dialog starts at the first file of the last batch";
    EXPECT_EQ(model.getCompareModel()->getRepeatNum(), 9);
    EXPECT_EQ(widget<QSpinBox>("ModelMgr_model_Repet_spinBox")->value(), 9);
    EXPECT_EQ(model.templateCount(), 3);

    const QStringList files =
        QDir(appDir.filePath(QStringLiteral("pattern/template/A"))).entryList({QStringLiteral("*.png")}, QDir::Files);
    ASSERT_EQ(files.size(), 3);
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        // The stored name is the model's name, 17 digits and an optional numeric suffix; nothing
        // of the chosen file's name remains.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^A_\\d{17}(_\\d+)?\\.png$")).match(file).hasMatch());
        // Without IMREAD_UNCHANGED OpenCV would convert the picture to three channels, and the
        // check for a single channel would fail even for a grey file.
        const cv::Mat stored = cv::imread(hxAppPaths::toCvPath(appDir.filePath("pattern/template/A/" + file)),
                                          cv::IMREAD_UNCHANGED);
        EXPECT_EQ(stored.type(), CV_8UC1);
        EXPECT_EQ(stored.cols, 400);
    }
    // replaceInStrings changes the list it is called on, so a copy is used. The window must list
    // the files in the same sorted order, without their extension.
    EXPECT_EQ(listedPictures(), QStringList(files).replaceInStrings(QStringLiteral(".png"), QString()));
}

TEST_F(ModelMgrDlgTest, SpokeCountThatCannotBeFoundStaysUnset)
{
    WheelModel &model = addModel(QStringLiteral("A"));
    select(QStringLiteral("A"));
    // Uniform noise has no period the estimate could take.
    cv::Mat noise(300, 300, CV_8UC1);
    // The fixed seed gives the same noise in each run. The upper bound is exclusive, so the values
    // reach from 0 to 255.
    cv::RNG(7).fill(noise, cv::RNG::UNIFORM, 0, 256);
    dialogs->script().fileListAnswers = {{pictureFile("noise.png", noise)}};
    click("m_pbAddPic");
    EXPECT_EQ(model.templateCount(), 1);
    // The picture is still added as a template; just the count stays at 0, the value it has before
    // an estimate succeeds.
    EXPECT_EQ(model.getCompareModel()->getRepeatNum(), 0);
}

TEST_F(ModelMgrDlgTest, BatchStopsAtATooLargePicture)
{
    WheelModel &model = addModel(QStringLiteral("A"));
    select(QStringLiteral("A"));
    const cv::Mat small(40, 40, CV_8UC1, cv::Scalar(60));
    // The limit is tested from both sides: 899 by 899 is accepted, while 900 in either width or
    // height is refused. In the first batch the third picture ends the run, so pictures 1 and 2
    // stay and 4 and 5 are not added although they would fit.
    dialogs->script().fileListAnswers = {{pictureFile("1.png", cv::Mat(899, 899, CV_8UC1, cv::Scalar(70))),
                                          pictureFile("2.png", small),
                                          pictureFile("3.png", cv::Mat(800, 1000, CV_8UC1, cv::Scalar(80))),
                                          pictureFile("4.png", small), pictureFile("5.png", small)},
                                         {pictureFile("wide.png", cv::Mat(10, 900, CV_8UC1, cv::Scalar(1)))},
                                         {pictureFile("tall.png", cv::Mat(900, 10, CV_8UC1, cv::Scalar(1)))},
                                         {appDir.filePath(QStringLiteral("incoming/missing.png"))}};
    click("m_pbAddPic");
    EXPECT_EQ(model.templateCount(), 2);
    EXPECT_EQ(popUps(), QStringList{QStringLiteral("添加失败，不能添加带检测背景的图片作为模板！！！")});
    // The three batches left are the wide, the tall and the missing file. Each adds one message
    // and no template, so the messages go from 1 to 4 and the templates stay at 2.
    for (int batch = 0; batch < 3; ++batch)
        click("m_pbAddPic");
    EXPECT_EQ(model.templateCount(), 2);
    EXPECT_EQ(QDir(appDir.filePath(QStringLiteral("pattern/template/A"))).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(popUps().size(), 4);
    EXPECT_TRUE(button("m_pbAdd")->isEnabled()) << "the buttons come back after the batch";
}

TEST_F(ModelMgrDlgTest, AddPicturesNeedsASelectedModel)
{
    click("m_pbAddPic");
    EXPECT_EQ(questionTexts(), QStringList{QStringLiteral("请选择一个您要追加图像的型号！")});
    // The model is checked first, so the file picker does not open at all.
    EXPECT_TRUE(dialogs->script().fileCaptions.isEmpty());
}

TEST_F(ModelMgrDlgTest, DoubleClickDeletesThePictureAndItsFileAfterConfirmation)
{
    WheelModel &model = addModel(QStringLiteral("A"), 3);
    select(QStringLiteral("A"));
    QListWidget &list = *widget<QListWidget>("listWidget");
    const QString file = appDir.filePath(QStringLiteral("pattern/template/A/A_1.png"));
    ASSERT_TRUE(QFileInfo::exists(file));

    // The first double click is declined and the second confirmed. Nothing was removed in between,
    // so item 1 is A_1 both times.
    dialogs->script().questionAnswers = {false, true};
    emit list.itemDoubleClicked(list.item(1));
    EXPECT_EQ(list.count(), 3);
    EXPECT_TRUE(QFileInfo::exists(file));
    emit list.itemDoubleClicked(list.item(1));
    EXPECT_EQ(dialogs->script().questions.value(1).title, QStringLiteral("模板图片删除"));
    // The remaining pictures keep their names; the gap left by A_1 is not closed.
    EXPECT_EQ(listedPictures(), (QStringList{"A_0", "A_2"}));
    EXPECT_EQ(model.templateCount(), 2);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(label("label_imgNum"), QStringLiteral("共 2 个图像"));
}

TEST_F(ModelMgrDlgTest, WhileABatchLoadsTheLibraryButtonsAreOffAndDoubleClickIsRefused)
{
    WheelModel &model = addModel(QStringLiteral("A"), 1);
    select(QStringLiteral("A"));
    QListWidget &list = *widget<QListWidget>("listWidget");
    // Both flags start with the value opposite to the expected one, so the test also fails if the
    // timer never fires during the batch.
    bool addEnabled = true;
    bool trainEnabled = false;
    // The callback runs when events are handled while the batch is loading; it is queued
    // beforehand because the click below returns only after the batch.
    QTimer::singleShot(0, window.get(), [&] {
        // Joined with or, so a single library button that is still enabled is enough to fail the
        // check.
        addEnabled = button("m_pbAdd")->isEnabled() || button("m_pbDel")->isEnabled() || button("m_pbMod")->isEnabled()
                     || button("m_pbModName")->isEnabled() || button("m_pbAddPic")->isEnabled()
                     || button("m_pbDelAll")->isEnabled();
        trainEnabled = button("m_pbTrain")->isEnabled() && button("m_pbTrainAll")->isEnabled();
        emit list.itemDoubleClicked(list.item(0));
    });
    dialogs->script().fileListAnswers = {{pictureFile("1.png", hubPicture(5, 240)), pictureFile("2.png", hubPicture(5, 240))}};
    click("m_pbAddPic");
    EXPECT_FALSE(addEnabled);
    EXPECT_TRUE(trainEnabled);
    EXPECT_TRUE(dialogs->script().questions.isEmpty()) << "no delete question";
    EXPECT_EQ(popUps(), QStringList{QStringLiteral("模板库正忙（训练或加载图像中），请稍后再试")});
    // One picture from the start and two from the batch: the refused double click neither removed
    // a picture nor stopped the loading.
    EXPECT_EQ(model.templateCount(), 3);
}

// The destructor clears the filter while its table still exists (the sanitizer run watches).
TEST_F(ModelMgrDlgTest, GoesWithPicturesShownAndAFilterSet)
{
    addModel(QStringLiteral("A"), 2);
    select(QStringLiteral("A"));
    widget<QLineEdit>("ModelMgr_find_lineEdit")->setText(QStringLiteral("A"));
    // Destroys the window inside the test body, while the controller and the model with its
    // pictures still exist.
    window.reset();
}

} // namespace
