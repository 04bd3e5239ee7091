/*
 * Runs the window's two kinds of training, one model or the whole library, on small synthetic
 * pictures, with compare models that write their calls to a shared journal instead of being judged
 * by real results. Progress signals are recorded where they are sent, so a test can compare the
 * requests, the calls, the files, the log rows and the messages of one run. To act in the middle
 * of a run, a test sets a hold before the start, waits until the run reaches it, presses or closes
 * something, releases the run and waits for its end. Cancelled and failed runs are checked mainly
 * for what they leave untouched.
 */
#include "modelmgrfixture.h"
#include "recordingcomparemodel.h"

#include "hxapppaths.h"
#include "modelmanager.h"
#include "sqliteprobe.h"
#include "wheelctrl.h"
#include "wheelmodel.h"

#include <opencv2/imgcodecs.hpp>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMutex>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <cfloat>

namespace {

using Journal = RecordingCompareModel::Journal;

// An upper limit for each wait; the waits return as soon as their condition holds, so only a
// failing test spends this long.
constexpr int kWaitMs = 60000;
const QString kTrainOneTitle = QStringLiteral("模板训练进度");
const QString kRetrainTitle = QStringLiteral("模板更新进度");
const QString kPreparing = QStringLiteral("模板正在准备请稍后.....");
// Keeps a model's two pictures far apart in mean brightness, and the highest result, 40 + 100 =
// 140, still fits an 8-bit pixel.
constexpr int kSecondPictureBrighter = 100;

// The library of every training test: four models of two pictures each, told apart by the grey
// level of their first pixel, whose first pictures score 0.5 (A), 0.9 (B), 0.2 (C) and DBL_MAX
// (D) against any trained model; E has no pictures. A model's first picture is flat, its second
// brighter everywhere else. Each model compares through a RecordingCompareModel.
class TrainingTest : public ModelMgrTest
{
protected:
    // The greys run 10, 20, 30, 40 for A to D, and the journal gets each model's name and score
    // under its grey before that model's pictures are added.
    void SetUp() override
    {
        ModelMgrTest::SetUp();
        const QList<QPair<QString, double>> scored{
            {"A", 0.5}, {"B", 0.9}, {"C", 0.2}, {"D", DBL_MAX}};
        int grey = 10;
        for (const auto &model : scored) {
            journal->modelOfGrey.insert(grey, model.first);
            journal->scoreOfGrey.insert(grey, model.second);
            record(addModel(model.first, picturesOfGrey(grey)));
            grey += 10;
        }
        // E also gets a recording model, so an empty journal for it proves that training skipped
        // it.
        record(addModel(QStringLiteral("E")));
        // The connections belong to the window that exists now; a test that replaces the window
        // records nothing from the new one.
        recordRequests();
    }

    void TearDown() override
    {
        // A run held by a failed test goes on, so the window can wait for it.
        journal->afterCall = nullptr;
        // One permit is enough, since with the hook gone a later call does not wait. If no run is
        // held, the permit stays unused.
        proceed.release(1);
        ModelMgrTest::TearDown();
    }

    static std::vector<cv::Mat> picturesOfGrey(int grey)
    {
        const cv::Mat first(32, 32, CV_8UC1, cv::Scalar(grey));
        cv::Mat second(32, 32, CV_8UC1, cv::Scalar(grey + kSecondPictureBrighter));
        // The first pixel identifies the model, so the brighter picture gets the model's own grey
        // back there. For A the second picture is 110 everywhere except this pixel, which is 10.
        second.at<uchar>(0, 0) = uchar(grey);
        return {first, second};
    }

    void record(WheelModel &model)
    {
        // The old compare model is deleted only after the swap, so the model at no point refers to
        // a freed object.
        ICompareModel *previous = model.getCompareModel();
        model.setCompareModel(new RecordingCompareModel(journal, model.getName()));
        delete previous;
    }

    // Every progress request, trained model and mask, as "op size text", in the order the run sent them.
    void recordRequests()
    {
        // Indexed by the signal's op argument: 0 is open, 1 value, 2 label, 3 close and 4 message.
        static const char *const ops[] = {"open", "value", "label", "close", "message"};
        const auto add = [this](const QString &entry) {
            // Entries can come from the run's thread while the test reads the list in its own, so
            // both sides take this lock.
            QMutexLocker locker(&requestLock);
            requests << entry;
        };
        // With direct connections the slot runs in the emitting thread during the emit, which
        // keeps the order of sending. A queued connection would deliver only when the event loop
        // runs.
        QObject::connect(
            window.get(), &QModelMgrDlg::sgPrograssShow, window.get(),
            [this, add](QString title, QString text, int size, int op) {
                titles.insert(title);
                QString entry = QStringLiteral("%1 %2").arg(QString::fromLatin1(ops[op])).arg(size);
                // Only open, label and message entries carry their text. The duration at the end
                // differs from run to run, so "训练完成！0.42s" is recorded as "训练完成！Xs"; the text
                // parameter is a copy, so replacing in it is harmless to other receivers.
                if (op == 0 || op == 2 || op == 4)
                    entry += QLatin1Char(' ') + text.replace(QRegularExpression(QStringLiteral("[0-9.e+-]+s$")),
                                                              QStringLiteral("Xs"));
                add(entry);
            },
            Qt::DirectConnection);
        QObject::connect(
            window.get(), &QModelMgrDlg::sgTrainShowInfo, window.get(), [add](QString name) { add("trained " + name); },
            Qt::DirectConnection);
        QObject::connect(
            window.get(), &QModelMgrDlg::sgShowModelMask, window.get(),
            [add](QImage mask) { add(QStringLiteral("mask %1x%2").arg(mask.width()).arg(mask.height())); },
            Qt::DirectConnection);
    }

    // Returns a copy made under the lock, so callers can walk it while a run still adds entries.
    QStringList recordedRequests() const
    {
        QMutexLocker locker(&requestLock);
        return requests;
    }

    void startTrainingOf(const QString &name)
    {
        select(name);
        click("m_pbTrain");
    }
    // Waits until the window has its library buttons back: the run's worker has finished.
    bool trainingEnded() const
    {
        // qWaitFor processes events, which lets the window handle what the worker sends. The
        // button is enabled before a start too, so this says something only once a start has
        // disabled it.
        return QTest::qWaitFor([this] { return button("m_pbAdd")->isEnabled(); }, kWaitMs);
    }
    // Holds the run at the call `call` of the journal until release() (or a generous time-out),
    // then lets it go on after `graceMs` more.
    void holdAt(const QString &call, int graceMs = 0)
    {
        // The hook runs in the thread that makes the call, after the call has been entered in the
        // journal. The match is by prefix: "A*: train" holds at "A*: train A,A" but not at A's
        // testSample calls. Every matching call is held, and each needs its own release.
        journal->afterCall = [this, call, graceMs](const QString &made) {
            if (made.startsWith(call)) {
                // Announced before waiting; the other way round, the test would wait for a run
                // that is itself waiting for the test.
                reached.release();
                proceed.tryAcquire(1, kWaitMs);
                QThread::msleep(graceMs);
            }
        };
    }
    // Only looks at the permit without taking it, so after one hold this stays true. Events go on
    // being processed meanwhile, which the window needs to put up its dialog.
    bool heldThere() { return QTest::qWaitFor([&] { return reached.available() > 0; }, kWaitMs); }
    void release() { proceed.release(); }

    // The run's progress dialog, once the window has made it.
    QProgressDialog *progressDialog() const
    {
        QProgressDialog *progress = nullptr;
        // The lambda assigns the pointer while it polls, so the search that succeeds also delivers
        // the result.
        const bool made =
            QTest::qWaitFor([&] { return (progress = window->findChild<QProgressDialog *>()) != nullptr; }, kWaitMs);
        EXPECT_TRUE(made) << "no progress dialog";
        return progress;
    }
    // Presses the progress dialog's cancel button, as the operator does.
    void cancelFromTheProgressDialog()
    {
        QProgressDialog *progress = progressDialog();
        ASSERT_NE(progress, nullptr);
        QPushButton *cancel = nullptr;
        // A button with another text leaves an earlier match in place, so the order of the
        // children does not matter.
        for (QPushButton *shown : progress->findChildren<QPushButton *>())
            cancel = shown->text() == QStringLiteral("取消") ? shown : cancel;
        ASSERT_NE(cancel, nullptr);
        cancel->click();
    }
    // Cancels the held run from its progress dialog, lets it go on and waits for its end.
    void cancelWhileHeld()
    {
        // The cancel must come before the release: a run let go first could pass its next check
        // before the cancel arrives. The macro around the helper is needed because a fatal failure
        // returns from the helper only.
        ASSERT_TRUE(heldThere());
        ASSERT_NO_FATAL_FAILURE(cancelFromTheProgressDialog());
        release();
        ASSERT_TRUE(trainingEnded());
    }
    // A stopped run sends no request to end the dialog, nor a message.
    void expectNoEndOfRunRequest() const
    {
        // Only prefixes are compared, since the rest of an entry depends on the kind of run and
        // the model.
        for (const QString &request : recordedRequests()) {
            EXPECT_FALSE(request.startsWith(QStringLiteral("close"))) << request.toStdString();
            EXPECT_FALSE(request.startsWith(QStringLiteral("message"))) << request.toStdString();
        }
    }

    // Reads the library's own model, not the copy being trained: DBL_MAX means its training has
    // not been taken over, kTrainedThreshold that it has.
    double thresholdOf(const QString &name) const
    {
        return ctrl->modelManager()->getModel(name)->getCompareModel()->getDisThre();
    }
    bool exists(const QString &relative) const { return QFileInfo::exists(appDir.filePath(relative)); }

    // Shared with the recording models, which all write to this one journal; a name with a star
    // marks the calls on a model's copy.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    mutable QMutex requestLock;
    QStringList requests;
    QSet<QString> titles;
    // The two semaphores form a handshake: the held run releases reached, and the test answers
    // with proceed.
    QSemaphore reached;
    QSemaphore proceed;
};

TEST_F(TrainingTest, TrainOneSendsItsRequestsAndTrainsACopyTheModelTakesAtTheEnd)
{
    startTrainingOf(QStringLiteral("A"));
    // Read straight after the click, so the library has to be held by the time the start returns.
    EXPECT_TRUE(ctrl->modelManager()->changesHeld()) << "the library is held while the run works";
    ASSERT_TRUE(trainingEnded());

    EXPECT_EQ(recordedRequests(),
              (QStringList{"open 5 " + kPreparing, "value 0", "value 1", "value 2", "value 3", "value 4",
                           "label 4 A的模板 正在获取特征值,请稍后....", "value 6", "close 6",
                           "message 6 训练完成！Xs", "trained A"}));
    // The calls compared next name one entry per picture, so two accepted models of two pictures
    // give B,B,C,C. The copy is saved once before its threshold is computed and once after, both
    // times under the temporary name.
    EXPECT_EQ(titles, QSet<QString>{kTrainOneTitle});
    // The others not rejected, in name order: B (0.9) and C (0.2); D (DBL_MAX) is not.
    EXPECT_EQ(journal->callsOf(QStringLiteral("A*")),
              (QStringList{"train A,A", "testSample B", "testSample C", "testSample D", "retrainWeight B,B,C,C",
                           "computeTrueSampleDis A,A", "setName A", "save model.yml.tmp", "setEnableCache off",
                           "computeDisThre B,B,C,C 0 0", "save model.yml.tmp"}));
    EXPECT_TRUE(journal->callsOf(QStringLiteral("A")).isEmpty()) << "the model in use is never trained itself";
    EXPECT_EQ(thresholdOf(QStringLiteral("A")), RecordingCompareModel::kTrainedThreshold) << "it took the copy's state";
    EXPECT_TRUE(exists(QStringLiteral("pattern/template/A/model.yml")));
    // The temporary file is gone while model.yml exists, so a finished save leaves only the final
    // name.
    EXPECT_FALSE(exists(QStringLiteral("pattern/template/A/model.yml.tmp")));
    // The stored path starts at the application folder and uses backslashes, while the file check
    // uses the same place with forward slashes.
    EXPECT_EQ(ctrl->modelManager()->getModel(QStringLiteral("A"))->getPicPath(), QStringLiteral(R"(\pattern\Models\A.jpg)"));
    EXPECT_TRUE(exists(QStringLiteral("pattern/Models/A.jpg")));
    EXPECT_EQ(questionTexts().size(), 1);
    EXPECT_TRUE(questionTexts().value(0).startsWith(QStringLiteral("训练完成！")));
    EXPECT_EQ(logRows(), QStringList{QStringLiteral("admin:训练了模板:A")});
    EXPECT_FALSE(ctrl->modelManager()->changesHeld());
    EXPECT_EQ(widget<QLineEdit>("ModelMgr_model_edit")->text(), QStringLiteral("A"));
}

TEST_F(TrainingTest, RetrainAllTrainsEveryModelWithPicturesOnTheCloserHalfOfTheOthers)
{
    WheelModel &d = *ctrl->modelManager()->getModel(QStringLiteral("D"));
    // Gives D a display picture beforehand, so it can be told apart from B, which has none and
    // receives one from the run.
    d.setPicPath(QStringLiteral(R"(\pattern\Models\kept.jpg)"));
    // Retrain-all asks for confirmation during the click, so the answer has to be ready before it.
    dialogs->script().questionAnswers = {true};
    click("m_pbTrainAll");
    ASSERT_TRUE(trainingEnded());

    QStringList expected{QStringLiteral("open 6 正在初始化所有模板 共需要训练6个模板,请稍后.....")};
    // NG is in the library besides the five models added by the fixture, which makes the total
    // six.
    const QStringList names{"A", "B", "C", "D", "E", "NG"};
    for (int i = 0; i < names.size(); ++i) {
        const QString step = QStringLiteral("%1/6").arg(i + 1);
        expected << QStringLiteral("value %1").arg(i)
                 << QStringLiteral("label 6 正在训练%1的模板 已完成%2,请稍后.....").arg(names[i], step);
        // Only the first four have pictures. For B, with i = 1, the run sends value 1, the 2/6
        // label, the feature label, the mask, "trained B" and value 1 again; E and NG get just the
        // first two.
        if (i < 4)
            expected << QStringLiteral("label 6 %1的模板获取特征 已完成%2,请稍后.....").arg(names[i], step)
                     << QStringLiteral("mask 8x8") << "trained " + names[i] << QStringLiteral("value %1").arg(i);
    }
    expected << QStringLiteral("close 6") << QStringLiteral("message 6 全部模板更新完成！Xs");
    EXPECT_EQ(recordedRequests(), expected);
    EXPECT_EQ(titles, QSet<QString>{kRetrainTitle});

    // A's others: C 0.2, B 0.9, D DBL_MAX; the closer half, rounded up, is C then B.
    EXPECT_EQ(journal->callsOf(QStringLiteral("A*")),
              (QStringList{"train A,A", "testSample B", "testSample C", "testSample D", "retrainWeight C,C,B,B",
                           "computeTrueSampleDis A,A", "setEnableCache on", "computeDisThre C,C,B,B 0 0",
                           "save model.yml.tmp"}));
    // Index 4 is the call after train and three testSample calls. B's others are C 0.2, A 0.5 and
    // D DBL_MAX; half of three rounds up to two, so C then A. Unlike training one model, the order
    // is by score, not by name. value() gives an empty string for a short list, so the check fails
    // without crashing.
    EXPECT_EQ(journal->callsOf(QStringLiteral("B*")).value(4), QStringLiteral("retrainWeight C,C,A,A"));
    EXPECT_EQ(journal->callsOf(QStringLiteral("C*")).value(4), QStringLiteral("retrainWeight A,A,B,B"));
    EXPECT_EQ(journal->callsOf(QStringLiteral("D*")).value(4), QStringLiteral("retrainWeight C,C,A,A"));
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(journal->callsOf(name).isEmpty());
        EXPECT_EQ(thresholdOf(name), RecordingCompareModel::kTrainedThreshold);
        EXPECT_TRUE(exists("pattern/template/" + name + "/model.yml"));
    }
    EXPECT_TRUE(journal->callsOf(QStringLiteral("E*")).isEmpty()) << "no pictures: skipped without a message";
    EXPECT_EQ(d.getPicPath(), QStringLiteral(R"(\pattern\Models\kept.jpg)")) << "a model's display picture stays";
    EXPECT_FALSE(exists(QStringLiteral("pattern/Models/D.jpg")));
    EXPECT_TRUE(exists(QStringLiteral("pattern/Models/B.jpg")));
    // The mask is 8x8, so a pixel at (64, 64) exists only when the label shows it enlarged.
    EXPECT_EQ(widget<QLabel>("ModelMgr_modelpic_lable")->pixmap(Qt::ReturnByValue).toImage().pixelColor(64, 64),
              QColor(Qt::white))
        << "the last mask is shown";
    EXPECT_EQ(questionTexts().size(), 2) << "the confirmation and the final message";
    // The logged count covers the whole library, including the two models without pictures.
    EXPECT_EQ(logRows(), QStringList{QStringLiteral("admin:对全部模板进行了重新训练，共6个模板")});
}

TEST_F(TrainingTest, TrainOneOfAModelWithoutPicturesSaysSo)
{
    startTrainingOf(QStringLiteral("E"));
    ASSERT_TRUE(trainingEnded());
    // Here the message comes before the close, the reverse of a finished run, and no step after
    // value 0 is sent.
    EXPECT_EQ(recordedRequests(), (QStringList{"open 5 " + kPreparing, "value 0",
                                               "message 6 E型号没有图片不能训练！", "close 6"}));
    EXPECT_TRUE(journal->recorded().isEmpty());
    EXPECT_TRUE(logRows().isEmpty());
}

TEST_F(TrainingTest, TrainOneNeedsASelectedModel)
{
    click("m_pbTrain");
    EXPECT_EQ(questionTexts(), QStringList{QStringLiteral("请选择一个您要训练的型号！")});
    // The button is disabled during a run, so finding it enabled shows that none was started.
    EXPECT_TRUE(button("m_pbAdd")->isEnabled());
}

TEST_F(TrainingTest, CancelDuringTrainOneStopsItsWorker)
{
    holdAt(QStringLiteral("A*: train"));
    startTrainingOf(QStringLiteral("A"));
    ASSERT_NO_FATAL_FAILURE(cancelWhileHeld());

    // Training one model checks for a cancel directly after train, so not even the first
    // testSample follows.
    EXPECT_EQ(journal->callsOf(QStringLiteral("A*")), QStringList{QStringLiteral("train A,A")})
        << "it ended at its next check";
    EXPECT_EQ(thresholdOf(QStringLiteral("A")), DBL_MAX);
    EXPECT_FALSE(exists(QStringLiteral("pattern/template/A/model.yml")));
    EXPECT_FALSE(exists(QStringLiteral("pattern/template/A/model.yml.tmp")));
    expectNoEndOfRunRequest();
    // The dialog is still found after the run: it is hidden, not deleted.
    EXPECT_FALSE(progressDialog()->isVisible());
    EXPECT_TRUE(questionTexts().isEmpty());
    EXPECT_TRUE(logRows().isEmpty());
}

struct CancelCase
{
    const char *heldAt; // the call on B's copy during which the operator cancels
    const char *lastCall; // the call before the run's next check
};

void PrintTo(const CancelCase &c, std::ostream *os)
{
    *os << "cancel in " << c.heldAt;
}

// A cancel while retrain-all works on B, in B's training or in its threshold step: the run ends
// at its next check, so B keeps its state and has no file, the models after it are not touched,
// and A, finished before, keeps its training.
class CancelledRetrainAll : public TrainingTest, public ::testing::WithParamInterface<CancelCase>
{
};

// A is finished before B starts, so holding on B's copy gives the test one model already done, one
// in work and two still waiting.
TEST_P(CancelledRetrainAll, KeepsFinishedModelsAndLeavesTheRestAlone)
{
    holdAt(QStringLiteral("B*: ") + QString::fromLatin1(GetParam().heldAt));
    dialogs->script().questionAnswers = {true};
    click("m_pbTrainAll");
    ASSERT_NO_FATAL_FAILURE(cancelWhileHeld());

    const QStringList calls = journal->callsOf(QStringLiteral("B*"));
    // last() must not be called on an empty list, so the test ends here if B was not reached.
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_TRUE(calls.last().startsWith(QString::fromLatin1(GetParam().lastCall)))
        << "last call: " << calls.last().toStdString();
    EXPECT_EQ(thresholdOf(QStringLiteral("B")), DBL_MAX) << "the model in training stays as it was";
    EXPECT_FALSE(exists(QStringLiteral("pattern/template/B/model.yml")));
    EXPECT_FALSE(exists(QStringLiteral("pattern/template/B/model.yml.tmp")));
    EXPECT_EQ(thresholdOf(QStringLiteral("A")), RecordingCompareModel::kTrainedThreshold);
    EXPECT_TRUE(exists(QStringLiteral("pattern/template/A/model.yml")));
    EXPECT_TRUE(journal->callsOf(QStringLiteral("C*")).isEmpty());
    EXPECT_TRUE(journal->callsOf(QStringLiteral("D*")).isEmpty());
    EXPECT_FALSE(exists(QStringLiteral("pattern/template/C/model.yml")));
    expectNoEndOfRunRequest();
    EXPECT_EQ(questionTexts().size(), 1) << "only the confirmation";
    EXPECT_TRUE(logRows().isEmpty());
    EXPECT_FALSE(ctrl->modelManager()->changesHeld());
}

// A cancel during train is noticed only after computeTrueSampleDis, so the testSample and
// retrainWeight calls still happen. During setEnableCache or computeDisThre the held call is
// itself the last, and the save that would follow is left out.
INSTANTIATE_TEST_SUITE_P(Steps, CancelledRetrainAll,
                         ::testing::Values(CancelCase{"train", "computeTrueSampleDis"},
                                           CancelCase{"setEnableCache", "setEnableCache"},
                                           CancelCase{"computeDisThre", "computeDisThre"}));

// Both runs begin with model A.
enum class Run
{
    TrainOne,
    RetrainAll
};

void PrintTo(Run run, std::ostream *os)
{
    *os << (run == Run::TrainOne ? "train one" : "retrain all");
}

// Starts either kind of run from the same parameter, so one test body covers both; a hold on A's
// copy catches each of them in its first model.
class EveryRun : public TrainingTest, public ::testing::WithParamInterface<Run>
{
protected:
    void startRun()
    {
        if (GetParam() == Run::TrainOne) {
            startTrainingOf(QStringLiteral("A"));
            return;
        }
        dialogs->script().questionAnswers = {true};
        click("m_pbTrainAll");
    }
};

// The dialog is application-modal: left up, it would lock the station's screen.
TEST_P(EveryRun, ProgressDialogIsUpWhileTheRunWorksAndGoesWhenItEnds)
{
    holdAt(QStringLiteral("A*: train"));
    startRun();
    ASSERT_TRUE(heldThere());
    QProgressDialog *progress = progressDialog();
    ASSERT_NE(progress, nullptr);
    // The dialog can exist before it is shown, so visibility is waited for and not just read.
    EXPECT_TRUE(QTest::qWaitFor([progress] { return progress->isVisible(); }, kWaitMs));
    release();
    ASSERT_TRUE(trainingEnded());
    EXPECT_FALSE(progress->isVisible());
}

TEST_P(EveryRun, TimeOfTheRunIsShownInSeconds)
{
    constexpr int kHeldMs = 300;
    // Started before the run and read after its end, so it gives an upper bound; the 300 ms hold
    // gives the lower one, 0.3 s.
    QElapsedTimer aroundTheRun;
    aroundTheRun.start();
    holdAt(QStringLiteral("A*: train"));
    startRun();
    ASSERT_TRUE(heldThere());
    QTest::qWait(kHeldMs);
    release();
    ASSERT_TRUE(trainingEnded());
    const double secondsAround = double(aroundTheRun.elapsed()) / 1000.0;

    ASSERT_FALSE(questionTexts().isEmpty());
    // The last text is taken because retrain-all's confirmation comes first. The pattern also
    // accepts an exponent, as in 3e-01.
    const QString message = questionTexts().last();
    const QRegularExpressionMatch shown = QRegularExpression(QStringLiteral("完成！([0-9.e+-]+)s$")).match(message);
    ASSERT_TRUE(shown.hasMatch()) << message.toStdString();
    const double seconds = shown.captured(1).toDouble();
    EXPECT_GE(seconds, kHeldMs / 1000.0) << "the run was held that long";
    EXPECT_LE(seconds, secondsAround) << "it cannot have taken longer than the test around it";
}

TEST_P(EveryRun, DisplayPictureIsTheFirstTemplatePictureAndItsPathReachesTheModelTable)
{
    startRun();
    ASSERT_TRUE(trainingEnded());
    const cv::Mat shown = cv::imread(hxAppPaths::toCvPath(appDir.filePath(QStringLiteral("pattern/Models/A.jpg"))),
                                     cv::IMREAD_GRAYSCALE);
    ASSERT_FALSE(shown.empty());
    // JPEG is lossy, so the mean may be off by a few levels. The second picture averages about
    // 110, far outside 7 to 13.
    EXPECT_NEAR(cv::mean(shown)[0], 10.0, 3.0) << "A's first picture is flat 10, its second brighter";
    // Reads the database file instead of the model in memory, which could hold the path without
    // its having been stored.
    const SqliteProbe table(appDir.filePath(QStringLiteral("pattern/modelTemplate.db")));
    EXPECT_EQ(table.value(QStringLiteral("SELECT picpath FROM modelTable WHERE model = 'A'")).toString(),
              QStringLiteral(R"(\pattern\Models\A.jpg)"))
        << "the next start shows it";
}

INSTANTIATE_TEST_SUITE_P(Runs, EveryRun, ::testing::Values(Run::TrainOne, Run::RetrainAll));

TEST_F(TrainingTest, OneTrainingAtATime)
{
    holdAt(QStringLiteral("A*: train"));
    startTrainingOf(QStringLiteral("A"));
    ASSERT_TRUE(heldThere());
    const QString busy = QStringLiteral("训练模板线程未退出，请稍等");
    // The two training buttons are left out, as pressing them during a run is answered with a
    // message.
    for (const char *name : {"m_pbAdd", "m_pbDel", "m_pbMod", "m_pbModName", "m_pbAddPic", "m_pbDelAll"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    QListWidget &list = *widget<QListWidget>("listWidget");
    // The signal is emitted directly, so the window's handler is tested without depending on a
    // simulated mouse double click.
    emit list.itemDoubleClicked(list.item(0));
    click("m_pbTrainAll");
    QStringList shown = popUps();
    // Sorted so that the comparison does not depend on which message came first.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"模板库正忙（训练或加载图像中），请稍后再试", busy}));
    EXPECT_TRUE(dialogs->script().questions.isEmpty()) << "neither the delete nor the retrain is asked";
    release();
    ASSERT_TRUE(trainingEnded());
    EXPECT_EQ(logRows(), QStringList{QStringLiteral("admin:训练了模板:A")}) << "the other start did not stop it";
    // Both pictures of A are still listed, so the double click deleted nothing.
    EXPECT_EQ(list.count(), 2);
}

TEST_F(TrainingTest, PressingTrainAgainStopsTheRunningTraining)
{
    holdAt(QStringLiteral("B*: train"));
    startTrainingOf(QStringLiteral("B"));
    ASSERT_TRUE(heldThere());
    // Pressed while the run is held, so the stop is already requested when the run goes on to its
    // next check.
    click("m_pbTrain");
    EXPECT_EQ(popUps(), QStringList{QStringLiteral("训练模板线程未退出，请稍等")});
    release();
    ASSERT_TRUE(trainingEnded());
    EXPECT_EQ(thresholdOf(QStringLiteral("B")), DBL_MAX);
    EXPECT_FALSE(exists(QStringLiteral("pattern/template/B/model.yml")));
    EXPECT_FALSE(exists(QStringLiteral("pattern/template/B/model.yml.tmp")));
    EXPECT_TRUE(questionTexts().isEmpty()) << "no final message";
    EXPECT_TRUE(logRows().isEmpty());

    // Without this the second run would be held at the same call. The first run has ended, so the
    // hook is not in use while it changes.
    journal->afterCall = nullptr;
    click("m_pbTrain");
    ASSERT_TRUE(trainingEnded());
    EXPECT_EQ(thresholdOf(QStringLiteral("B")), RecordingCompareModel::kTrainedThreshold) << "a new start runs";
}

TEST_F(TrainingTest, ClosingTheWindowStopsTheTrainingAndLetsTheLibraryGo)
{
    // Released just before the window goes, the run is still in its step when the window stops it.
    holdAt(QStringLiteral("A*: train"), 1000);
    startTrainingOf(QStringLiteral("A"));
    ASSERT_TRUE(heldThere());
    release();
    // Destroying the window has to wait for the worker, because the checks below read the library
    // at once. The release comes first, since this thread cannot give it while it is inside the
    // destructor.
    window.reset();
    EXPECT_FALSE(ctrl->modelManager()->changesHeld());
    EXPECT_EQ(thresholdOf(QStringLiteral("A")), DBL_MAX);
    EXPECT_FALSE(exists(QStringLiteral("pattern/template/A/model.yml")));
    EXPECT_FALSE(exists(QStringLiteral("pattern/template/A/model.yml.tmp")));
}

TEST_F(TrainingTest, ClosingTheWindowRightAfterAStartWaitsForTheRunThatHasNotBegun)
{
    // The worker's thread may not have begun its run when the window goes: the run must still
    // find its worker. Repeated, since the thread's start races the window's end.
    for (int round = 0; round < 20; ++round) {
        for (const char *start : {"m_pbTrain", "m_pbTrainAll"}) {
            // Assigned anew each round, so an answer that training one model does not use cannot
            // pile up.
            dialogs->script().questionAnswers = {true};  // retrain all asks first
            // The window is new in each pass and training one model needs a selection, so A is
            // selected again.
            select(QStringLiteral("A"));
            click(start);
            window.reset();
            ASSERT_FALSE(ctrl->modelManager()->changesHeld()) << start << " round " << round;
            window = std::make_unique<QModelMgrDlg>(ctrl.get(), nullptr);
        }
    }
}

// The first save already fails: the run stops there, with one report and the dialog closed.
TEST_F(TrainingTest, SaveThatFailsIsReportedOnceAndTheModelStaysAsItWas)
{
    // A folder with the temporary file's name makes it impossible to write a file there, so the
    // save fails without any change to the code under test.
    appDir.makeDir(QStringLiteral("pattern/template/A/model.yml.tmp"));
    startTrainingOf(QStringLiteral("A"));
    ASSERT_TRUE(trainingEnded());
    const QString failed = QStringLiteral("A的模板文件保存失败，详见日志");
    EXPECT_EQ(questionTexts(), QStringList{failed});
    // The first five calls, train, three testSample and retrainWeight, are those of a normal run
    // and are skipped.
    EXPECT_EQ(journal->callsOf(QStringLiteral("A*")).mid(5),
              (QStringList{"computeTrueSampleDis A,A", "setName A", "save model.yml.tmp"}))
        << "nothing after the failed save";
    // Skips open and values 0 to 2: the failure falls before value 3, and the dialog is closed
    // after the message.
    EXPECT_EQ(recordedRequests().mid(4), (QStringList{"message 0 " + failed, "close 6"}));
    EXPECT_FALSE(progressDialog()->isVisible());
    EXPECT_EQ(thresholdOf(QStringLiteral("A")), DBL_MAX);
    EXPECT_FALSE(exists(QStringLiteral("pattern/template/A/model.yml")));
    EXPECT_FALSE(exists(QStringLiteral("pattern/Models/A.jpg")));
    EXPECT_TRUE(logRows().isEmpty());
}

TEST_F(TrainingTest, NameOutsideLatin1IsStoredWithQuestionMarksInAFolderOfTheRealName)
{
    const QString name = QStringLiteral("轮A");
    // 90 is used by no other model. It needs no score, because a model's own pictures do not go
    // through testSample in its training.
    journal->modelOfGrey.insert(90, name);
    record(addModel(name, std::vector<cv::Mat>(1, cv::Mat(32, 32, CV_8UC1, cv::Scalar(90)))));
    startTrainingOf(name);
    ASSERT_TRUE(trainingEnded());
    // Latin-1 has no 轮, so the name given to the compare model becomes "?A", while the folder
    // checked below keeps the full name.
    EXPECT_TRUE(journal->callsOf(name + "*").contains(QStringLiteral("setName ?A")));
    EXPECT_TRUE(exists("pattern/template/" + name + "/model.yml"));
}

} // namespace
