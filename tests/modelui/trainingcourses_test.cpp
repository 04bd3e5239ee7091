// The training runs with each model's training and calibration passes on the engine pool against
// the same runs on the plain course, one picture after another: every stored number, weight and
// model file is the same bit for bit, and a stop during a pass leaves the run's stopped state.
#include "hxapppaths.h"
#include "imagecomparemodel.h"
#include "modelmanager.h"
#include "modeltrainer.h"
#include "templateimageset.h"
#include "trainedmodels.h"
#include "trainingcourse.h"
#include "trainingreport.h"
#include "wheelmodel.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kSide = 400;
constexpr int kPicturesPerModel = 3;
// five-straight and five-narrow differ only in the width of their spokes: each lends the other
// false samples close enough to lower its weights.
const QString kCloseDesign = QStringLiteral("five-narrow");

// The six hubs' template pictures, drawn once per process.
const std::vector<std::vector<cv::Mat>> &hubPicturesOfLibrary()
{
    static const std::vector<std::vector<cv::Mat>> pictures = [] {
        std::vector<std::vector<cv::Mat>> drawn;
        const std::vector<HubModelRecipe> hubs = sixHubModels(kSide);
        for (size_t k = 0; k < hubs.size(); ++k)
            drawn.push_back(hubPictures(hubs[k].params, kPicturesPerModel, 300 + k));
        return drawn;
    }();
    return pictures;
}

// A comparison model of another kind: it compares as the engine's kind does, but through its own
// interface operation, and counts its comparisons.
class ForeignKindModel : public ImageCompareModel
{
public:
    explicit ForeignKindModel(std::shared_ptr<std::atomic<int>> comparisons)
        : m_comparisons(std::move(comparisons))
    {
    }
    double compare(cv::Mat picture, cv::Mat *aligned, int levels, bool checkSize, int usePenalty, double refA,
                   double refB) override
    {
        ++*m_comparisons;
        return ImageCompareModel::compare(picture, aligned, levels, checkSize, usePenalty, refA, refB);
    }
    std::unique_ptr<ImageCompareModel> detachedCopy() const override
    {
        auto copy = std::make_unique<ForeignKindModel>(m_comparisons);
        copy->assignFrom(*this);
        return copy;
    }

private:
    std::shared_ptr<std::atomic<int>> m_comparisons;
};

// Keeps every request of a run; from its `stopAfterChecks`-th look at the stop flag on, the
// run is stopped (-1: never).
class RecordingReport : public TrainingReport
{
public:
    RecordingReport(ModelManager &library, int stopAfterChecks)
        : m_library(library)
        , m_stopAfterChecks(stopAfterChecks)
    {
    }
    void progress(const QString &title, const QString &text, int size, int op) override
    {
        events << QStringLiteral("progress %1 %2 %3 %4").arg(title, text).arg(size).arg(op);
    }
    void modelTrained(const QString &name) override { events << QStringLiteral("trained ") + name; }
    void maskOfTrainedModel(const QImage &mask) override
    {
        events << QStringLiteral("mask %1 x %2").arg(mask.width()).arg(mask.height());
    }
    void displayPictureWritten(const QString &name, const QString &storedPath) override
    {
        m_library.getModel(name)->setPicPath(storedPath);
        events << QStringLiteral("display picture ") + name;
    }
    bool stopRequested() const override
    {
        const bool stop = m_stopAfterChecks >= 0 && m_checks >= m_stopAfterChecks;
        ++m_checks;
        if (stop && eventsAtStop < 0)
            eventsAtStop = events.size();
        return stop;
    }
    double elapsedSeconds() const override { return 0.0; }

    QStringList events;
    mutable int eventsAtStop = -1;

private:
    ModelManager &m_library;
    const int m_stopAfterChecks;
    mutable int m_checks = 0;
};

// The six hubs as a model library in an application directory of its own, without model files;
// the hub `foreignKind` names (if any) has a comparison model of the foreign kind.
class HubLibrary
{
public:
    explicit HubLibrary(const QString &foreignKind = QString())
        : comparisons(std::make_shared<std::atomic<int>>(0))
    {
        library = std::make_unique<ModelManager>(folder.path());
        library->initModels();
        const std::vector<HubModelRecipe> hubs = sixHubModels(kSide);
        for (size_t k = 0; k < hubs.size(); ++k) {
            const QString name = QString::fromStdString(hubs[k].name);
            EXPECT_TRUE(library->addModelByName(name));
            const QString modelFolder = folder.filePath(QStringLiteral("pattern/template/") + name);
            QDir().mkpath(modelFolder);
            const std::vector<cv::Mat> &pictures = hubPicturesOfLibrary()[k];
            for (size_t i = 0; i < pictures.size(); ++i)
                cv::imwrite(hxAppPaths::toCvPath(modelFolder + QStringLiteral("/%1.png").arg(i)), pictures[i]);
            WheelModel *entry = library->getModel(name);
            entry->reloadTemplates(folder.filePath(QStringLiteral("pattern")));
            entry->setRotate(hubs[k].params.spokeCount);
            if (name == foreignKind) {
                const std::unique_ptr<ICompareModel> engineKind(entry->getCompareModel());
                entry->setCompareModel(new ForeignKindModel(comparisons));
                entry->setRotate(hubs[k].params.spokeCount);
            }
        }
    }

    QString modelFile(const QString &name) const
    {
        return folder.filePath(QStringLiteral("pattern/template/%1/model.yml").arg(name));
    }

    QTemporaryDir folder;
    std::unique_ptr<ModelManager> library;
    std::shared_ptr<std::atomic<int>> comparisons; // of the foreign kind's model
};

QByteArray matrixBytes(const cv::Mat &matrix)
{
    const cv::Mat whole = matrix.isContinuous() ? matrix : matrix.clone();
    return QByteArray(reinterpret_cast<const char *>(whole.data), int(whole.total() * whole.elemSize()));
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The numbers of a model's calibration, in a fixed order.
std::vector<double> calibrationNumbers(const ICompareModel &model)
{
    return {model.getDisThre(),          model.getFalseSampleMinDis(), model.getTrueSampleDisMean(),
            model.getTrueSampleDisStddev(), model.getTrueSampleDisMin(),  model.getTrueSampleDisMax()};
}

// Every model of both libraries holds the same calibration, weights and model file, bit for bit.
void expectSameTraining(const HubLibrary &plain, const HubLibrary &pool)
{
    for (const QString &name : plain.library->modelNames()) {
        SCOPED_TRACE(name.toStdString());
        const auto *plainModel = dynamic_cast<ImageCompareModel *>(plain.library->getModel(name)->getCompareModel());
        const auto *poolModel = dynamic_cast<ImageCompareModel *>(pool.library->getModel(name)->getCompareModel());
        ASSERT_TRUE(plainModel && poolModel);
        const std::vector<double> plainNumbers = calibrationNumbers(*plainModel);
        const std::vector<double> poolNumbers = calibrationNumbers(*poolModel);
        EXPECT_EQ(std::memcmp(plainNumbers.data(), poolNumbers.data(), plainNumbers.size() * sizeof(double)), 0)
            << "threshold, false-sample minimum, own statistics: " << ::testing::PrintToString(plainNumbers)
            << " against " << ::testing::PrintToString(poolNumbers);
        EXPECT_EQ(matrixBytes(plainModel->getWeightMat()), matrixBytes(poolModel->getWeightMat()));
        EXPECT_EQ(matrixBytes(plainModel->getInsideWeightImage()), matrixBytes(poolModel->getInsideWeightImage()));
        EXPECT_EQ(fileBytes(plain.modelFile(name)), fileBytes(pool.modelFile(name)));
    }
}

struct CourseCase
{
    const char *description;
    QString foreignKind; // the model of the foreign kind; none when empty
};

void PrintTo(const CourseCase &c, std::ostream *os)
{
    *os << c.description;
}

class TrainingCourses : public ::testing::TestWithParam<CourseCase>
{
};

TEST_P(TrainingCourses, PoolRunsStoreWhatPlainRunsStoreBitForBit)
{
    HubLibrary plain(GetParam().foreignKind);
    HubLibrary pool(GetParam().foreignKind);
    RecordingReport plainReport(*plain.library, -1);
    RecordingReport poolReport(*pool.library, -1);
    ModelTrainer plainTrainer(*plain.library, plain.folder.path(), plainReport, TrainingCourse::Plain);
    ModelTrainer poolTrainer(*pool.library, pool.folder.path(), poolReport, TrainingCourse::Pool);

    ASSERT_TRUE(plainTrainer.retrainAll());
    ASSERT_TRUE(poolTrainer.retrainAll());
    expectSameTraining(plain, pool);
    // The close designs lent each other false samples that lowered weights.
    const ICompareModel *close = plain.library->getModel(kCloseDesign)->getCompareModel();
    EXPECT_LT(close->getFalseSampleMinDis(), 1.0e6);

    ASSERT_TRUE(plainTrainer.trainOne(kCloseDesign));
    ASSERT_TRUE(poolTrainer.trainOne(kCloseDesign));
    expectSameTraining(plain, pool);
    EXPECT_EQ(poolReport.events, plainReport.events) << "the same requests in the same order";

    if (!GetParam().foreignKind.isEmpty()) {
        EXPECT_GT(plain.comparisons->load(), 0);
        EXPECT_EQ(pool.comparisons->load(), plain.comparisons->load())
            << "the foreign kind compared through its own operation on the pool course too";
    }
}

INSTANTIATE_TEST_SUITE_P(Libraries, TrainingCourses,
                         ::testing::Values(CourseCase{"every model of the engine's kind", QString()},
                                           CourseCase{"one model of a foreign kind", QStringLiteral("five-straight")}));

enum class Run { TrainOne, RetrainAll };

struct StopCase
{
    const char *description;
    Run run;
    // The run's looks at the stop flag before the one that sees the stop: the stop came while the
    // pass before that look ran.
    int checksBeforeStop;
    QStringList finished; // models whose training ended before the stop
    QString stopped; // the model whose training was stopped
};

void PrintTo(const StopCase &c, std::ostream *os)
{
    *os << c.description;
}

class StopDuringAPass : public ::testing::TestWithParam<StopCase>
{
};

// Train-one looks at the flag after progress value 0, after taking the pictures, before the
// scoring pass, after it, after the weight retraining and own statistics, after the first save
// and after the threshold pass. Retrain-all looks once per model as its loop goes on ("NG" first),
// then for a model with pictures before training, after the weight retraining and own
// statistics, before and after the threshold pass.
TEST_P(StopDuringAPass, LeavesTheStoppedModelAsItWasAndSendsNothingMore)
{
    const StopCase &c = GetParam();
    HubLibrary hubs;
    RecordingReport report(*hubs.library, c.checksBeforeStop);
    ModelTrainer trainer(*hubs.library, hubs.folder.path(), report, TrainingCourse::Pool);
    const bool ended = c.run == Run::TrainOne ? trainer.trainOne(c.stopped) : trainer.retrainAll();

    EXPECT_FALSE(ended);
    ASSERT_GE(report.eventsAtStop, 0) << "the run saw the stop";
    EXPECT_EQ(report.events.size(), report.eventsAtStop) << "nothing after the stop";
    EXPECT_TRUE(hubs.library->getModel(c.stopped)->getCompareModel()->getBaseImage().empty())
        << "the stopped model is untrained as before";
    EXPECT_FALSE(QFileInfo::exists(hubs.modelFile(c.stopped)));
    for (const QString &name : c.finished) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(hubs.library->getModel(name)->getCompareModel()->getBaseImage().empty());
        EXPECT_TRUE(QFileInfo::exists(hubs.modelFile(name)));
    }
    const QStringList leftOver = QDir(hubs.folder.filePath(QStringLiteral("pattern/template")))
                                     .entryList({QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &model : leftOver)
        EXPECT_FALSE(QFileInfo::exists(hubs.modelFile(model) + QStringLiteral(".tmp"))) << model.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Passes, StopDuringAPass,
    ::testing::Values(StopCase{"train-one, scoring pass", Run::TrainOne, 3, {}, kCloseDesign},
                      StopCase{"train-one, weight retraining", Run::TrainOne, 4, {}, kCloseDesign},
                      StopCase{"train-one, threshold pass", Run::TrainOne, 6, {}, kCloseDesign},
                      StopCase{"retrain-all, second model's scoring and weight retraining", Run::RetrainAll, 8,
                               {QStringLiteral("five-four-lugs")}, kCloseDesign},
                      StopCase{"retrain-all, second model's threshold pass", Run::RetrainAll, 10,
                               {QStringLiteral("five-four-lugs")}, kCloseDesign}));

} // namespace
