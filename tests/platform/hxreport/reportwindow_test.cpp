/*
 * Runs the report window over a SQLite file seeded by the base fixture and checks its tables,
 * filters and CSV export. A test writes its rows first, builds the window with scripted dialogs
 * and calls start(), which fills the tables for today or reports that the database can't be used.
 * It then finds widgets by object name, acts on them, and reads the result from the table models,
 * the exported files and the script. The script is shared between test and dialogs, so answers go
 * in and recorded questions and warnings come out through the same object.
 */
#include "reportwindow.h"

#include "ireportdialogs.h"
#include "reportseed.h"
#include "reporttablemodel.h"
#include "widgettestkit.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

// Answers the window's questions: each save question takes the next prepared path
// (none left: cancelled); warnings are recorded.
class ScriptedReportDialogs : public IReportDialogs
{
public:
    // Kept apart from the dialogs because the window takes them over by unique_ptr; the test holds
    // on to this part through its own shared pointer.
    struct Script
    {
        QStringList saveAnswers;
        QStringList suggestedPaths;
        QStringList warnings;
    };

    explicit ScriptedReportDialogs(std::shared_ptr<Script> script)
        : m_script(std::move(script))
    {
    }

    // The suggested path is recorded before an answer is looked for, so a cancelled question
    // counts too. A null string stands for cancel.
    QString saveFileName(QWidget *, const QString &, const QString &suggestedPath, const QString &) override
    {
        m_script->suggestedPaths << suggestedPath;
        return m_script->saveAnswers.isEmpty() ? QString() : m_script->saveAnswers.takeFirst();
    }
    void showWarning(QWidget *, const QString &text) override { m_script->warnings << text; }

private:
    std::shared_ptr<Script> m_script;
};

class ReportWindowTest : public ReportSeed
{
protected:
    void SetUp() override
    {
        ReportSeed::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so the failure is
        // asked for here before going on.
        ASSERT_FALSE(HasFatalFailure());
        today = QDate::currentDate().toString("yyyy-MM-dd");
        yesterday = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd");
    }

    std::unique_ptr<ReportWindow> makeWindow(const QString &databasePath)
    {
        return std::make_unique<ReportWindow>(databasePath, std::make_unique<ScriptedReportDialogs>(script));
    }

    static int rows(const ReportWindow &window, ReportWindow::Table table)
    {
        return window.tableModel(table)->rowCount();
    }

    // Reads the model rather than the view, so it also works on a window that was never shown. Row
    // and column count from 0; in the recognition table column 5 is the time and column 6 the
    // picture.
    static QString cell(const ReportWindow &window, ReportWindow::Table table, int row, int column)
    {
        const ReportTableModel *model = window.tableModel(table);
        return model->data(model->index(row, column)).toString();
    }

    // Uses EXPECT because ASSERT can't stand in a function that returns a value: a missing widget
    // is recorded as a failure and null is returned.
    template <typename T>
    static T *child(ReportWindow &window, const char *name)
    {
        T *found = window.findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QtMessageGuard guard{{QStringLiteral("QSql")}};
    std::shared_ptr<ScriptedReportDialogs::Script> script = std::make_shared<ScriptedReportDialogs::Script>();
    QString today;
    QString yesterday;
};

TEST_F(ReportWindowTest, StartListsTodaysRowsWithThumbnails)
{
    addRecognition("A17", 431.8, today + " 08:00:00", jpegPicture());
    addRecognition("B20", 508.0, today + " 09:00:00");
    // One second before today begins, so this row must stay out of the first listing.
    addRecognition("A17", 431.8, yesterday + " 23:59:59");
    // Stored as 00:00:01 UTC of the same day, as local time is pinned to UTC+8; the window has to
    // turn it back into 08:00:01.
    addPositioning("A17", today + " 08:00:01");
    addLog("检测功能开启", today + " 07:59:00");
    auto window = makeWindow(path);
    ASSERT_TRUE(window->start());
    window->resize(1000, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 10000));

    ASSERT_EQ(rows(*window, ReportWindow::Recognitions), 2);
    // The newest row comes first: B20 of 09:00 is row 0, A17 of 08:00 is row 1.
    EXPECT_EQ(cell(*window, ReportWindow::Recognitions, 0, 0), "B20");
    EXPECT_EQ(cell(*window, ReportWindow::Recognitions, 1, 5), today + " 08:00:00");
    const ReportTableModel *recognitions = window->tableModel(ReportWindow::Recognitions);
    const QPixmap thumbnail = recognitions->data(recognitions->index(1, 6), Qt::DecorationRole).value<QPixmap>();
    EXPECT_FALSE(thumbnail.isNull());
    EXPECT_LE(thumbnail.width(), 64);
    EXPECT_TRUE(recognitions->data(recognitions->index(0, 6), Qt::DecorationRole).value<QPixmap>().isNull())
        << "a row without picture has no thumbnail";
    EXPECT_EQ(rows(*window, ReportWindow::Positionings), 1);
    EXPECT_EQ(cell(*window, ReportWindow::Positionings, 0, 0), today + " 08:00:01");
    EXPECT_EQ(rows(*window, ReportWindow::Logs), 1);

    QComboBox *models = child<QComboBox>(*window, "modelBox");
    ASSERT_NE(models, nullptr);
    QStringList listed;
    for (int i = 0; i < models->count(); ++i)
        listed << models->itemText(i);
    // The entry for "all" leads, and each model is listed once although A17 has two rows in the
    // database.
    EXPECT_EQ(listed, (QStringList{"全部", "A17", "B20"}));
    EXPECT_TRUE(script->warnings.isEmpty());
}

TEST_F(ReportWindowTest, TheFiltersSelectTheRangeAndTheModel)
{
    addRecognition("A17", 431.8, yesterday + " 10:00:00");
    addRecognition("B20", 508.0, yesterday + " 11:00:00");
    addRecognition("A17", 431.8, today + " 10:00:00");
    addPositioning("B20", yesterday + " 11:00:01");
    addLog("检测功能开启", yesterday + " 09:00:00");
    auto window = makeWindow(path);
    ASSERT_TRUE(window->start());
    ASSERT_EQ(rows(*window, ReportWindow::Recognitions), 1);

    child<QDateTimeEdit>(*window, "fromEdit")->setDateTime(at(yesterday + " 00:00:00"));
    child<QDateTimeEdit>(*window, "toEdit")->setDateTime(at(yesterday + " 23:59:59"));
    QComboBox *models = child<QComboBox>(*window, "modelBox");
    models->setCurrentIndex(models->findText("B20"));
    child<QPushButton>(*window, "queryButton")->click();

    ASSERT_EQ(rows(*window, ReportWindow::Recognitions), 1);
    // The count was 1 before the query as well, so only the time shows that the row has changed
    // from today's A17 to yesterday's B20.
    EXPECT_EQ(cell(*window, ReportWindow::Recognitions, 0, 5), yesterday + " 11:00:00");
    EXPECT_EQ(rows(*window, ReportWindow::Positionings), 1);
    EXPECT_EQ(rows(*window, ReportWindow::Logs), 1) << "the model filter leaves the log alone";
    EXPECT_EQ(models->currentText(), "B20") << "the choice stays after the list is refreshed";

    QTabWidget *tabs = child<QTabWidget>(*window, "tabs");
    // The Table values double as tab indexes, so the order of the tabs must follow the enum.
    tabs->setCurrentIndex(ReportWindow::Logs);
    EXPECT_FALSE(models->isEnabled());
    tabs->setCurrentIndex(ReportWindow::Positionings);
    EXPECT_TRUE(models->isEnabled());

    // The end still stands at yesterday 23:59:59, so the range now ends one second before it
    // starts. The refused query leaves the rows of the last good one in place.
    child<QDateTimeEdit>(*window, "fromEdit")->setDateTime(at(today + " 00:00:00"));
    child<QPushButton>(*window, "queryButton")->click();
    ASSERT_EQ(script->warnings.size(), 1) << "a range that ends before it starts is refused";
    EXPECT_EQ(rows(*window, ReportWindow::Recognitions), 1);
}

TEST_F(ReportWindowTest, ExportWritesTheRowsOfTheShownTable)
{
    addRecognition("A17", 431.8, today + " 08:00:00", jpegPicture());
    addLog("admin:登录, 成功", today + " 07:00:00", 5);
    auto window = makeWindow(path);
    ASSERT_TRUE(window->start());
    QPushButton *exportButton = child<QPushButton>(*window, "exportButton");

    exportButton->click();  // cancelled: nothing written
    ASSERT_EQ(script->suggestedPaths.size(), 1);
    EXPECT_TRUE(script->suggestedPaths[0].endsWith(".csv"));

    // Taken in order: the first export gets recognitions.csv, the second logs.csv.
    script->saveAnswers << appDir.filePath("recognitions.csv") << appDir.filePath("logs.csv");
    exportButton->click();
    child<QTabWidget>(*window, "tabs")->setCurrentIndex(ReportWindow::Logs);
    exportButton->click();

    // mid(3) drops the first three bytes, the length of a UTF-8 byte order mark, so that the text
    // begins with the header.
    const QString recognitions = QString::fromUtf8(appDir.readFile("recognitions.csv").mid(3));
    EXPECT_EQ(recognitions.split("\r\n").value(1), "A17,431.8,107.95,0.9,0.25," + today + " 08:00:00");
    EXPECT_EQ(recognitions.split("\r\n").value(0).split(',').size(), 6) << "no thumbnail column";
    const QString logs = QString::fromUtf8(appDir.readFile("logs.csv").mid(3));
    // The message contains a comma, so it must be quoted; bare, it would split into a fourth
    // field.
    EXPECT_EQ(logs.split("\r\n").value(1), today + " 07:00:00,5,\"admin:登录, 成功\"");

    child<QTabWidget>(*window, "tabs")->setCurrentIndex(ReportWindow::Positionings);
    exportButton->click();
    // No positioning was seeded. The warning comes instead of the save question, so the suggested
    // paths stay at three: one cancelled, two written.
    EXPECT_EQ(script->warnings.size(), 1) << "an empty table is not exported";
    EXPECT_EQ(script->suggestedPaths.size(), 3);
}

TEST_F(ReportWindowTest, AMissingDatabaseIsReportedAndQueryingStaysOff)
{
    // The folder is missing too, so SQLite could not create the file on opening.
    auto window = makeWindow(appDir.filePath("missing/wheelhubkz.db"));
    EXPECT_FALSE(window->start());
    ASSERT_EQ(script->warnings.size(), 1);
    EXPECT_FALSE(child<QPushButton>(*window, "queryButton")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(*window, "exportButton")->isEnabled());
    EXPECT_EQ(child<QLabel>(*window, "statusLabel")->text(), script->warnings[0]);
}

} // namespace
