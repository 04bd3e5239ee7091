/*
 * Trains comparison models on a working copy and hands the result to the live model as the last
 * step. Both runs take a model along the same path: train on its own pictures, score the other
 * models' first pictures, choose false samples by those scores, retrain the weights, compute the
 * distances and the threshold, save, then finish. trainOne ends at the first failure, whereas
 * retrainAll goes on to the next model. Stop requests are polled between steps, and progress,
 * failures and results leave through the report.
 */
#include "modeltrainer.h"

#include "trainingpasses.h"
#include "displaypicture.h"
#include "falsesamples.h"
#include "hxfileutils.h"
#include "hxmatimage.h"
#include "hxmodeluilog.h"
#include "icomparemodel.h"
#include "iwheelmodel.h"
#include "modelfolders.h"
#include "modelmanager.h"
#include "modeluiconstants.h"
#include "templateimageset.h"
#include "trainingcopy.h"
#include "trainingreport.h"
#include "wheelmodel.h"

#include <QImage>

#include <cfloat>

namespace {

using namespace hxModelUi;

// The train-one run's dialog: its maximum, and the values it sends (the last one lies outside
// the range on purpose, so the dialog never closes itself).
constexpr int kTrainOneSteps = 5;
constexpr int kTrainOneDone = 6;
// References of the diameter penalty: the model manager compares without them.
constexpr double kNoReference = 0.0;

} // namespace

ModelTrainer::ModelTrainer(ModelManager &library, const QString &appDir, TrainingReport &report,
                           TrainingCourse course)
    : m_library(library)
    , m_appDir(appDir)
    , m_report(report)
    , m_course(course)
{
}

bool ModelTrainer::stopped() const
{
    // Asked anew at each checkpoint. The training passes are not given the report, so a stop waits
    // until the pass in progress has returned.
    return m_report.stopRequested();
}

// A failure after the dialog has opened sends ProgressClose before returning false, while a stop
// returns at once without another request. An empty name is turned down before any dialog is
// requested.
bool ModelTrainer::trainOne(const QString &name)
{
    if (name.isEmpty())
        return false;
    const QString title = tr("模板训练进度");
    const QString preparing = tr("模板正在准备请稍后.....");
    m_report.progress(title, preparing, kTrainOneSteps, ProgressOpen);
    WheelModel *model = m_library.getModel(name);
    if (!model) {
        m_report.progress(title, preparing, kTrainOneSteps, ProgressClose);
        return false;
    }
    m_report.progress(title, preparing, 0, ProgressValue);
    if (stopped())
        return false;
    const std::vector<cv::Mat> trues = model->getTemplateSet()->images();
    if (trues.empty()) {
        const QString noPictures = tr("%1型号没有图片不能训练！").arg(name);
        m_report.progress(title, noPictures, kTrainOneDone, ProgressMessage);
        m_report.progress(title, noPictures, kTrainOneDone, ProgressClose);
        return false;
    }
    if (stopped())
        return false;
    m_report.progress(title, preparing, 1, ProgressValue);

    const ModelFolders folders = ModelFolders::ofAppDir(m_appDir);
    // Made before mayTrain, which needs the copy to ask whether it is valid; copy.model() is taken
    // only once that check has passed.
    TrainingCopy copy(*model->getCompareModel(), folders.modelFile(name));
    // A failure was reported in its message request; the dialog goes after it.
    const auto closeAfterFailure = [&] {
        m_report.progress(title, preparing, kTrainOneDone, ProgressClose);
        return false;
    };
    if (!mayTrain(copy, name, title))
        return closeAfterFailure();
    ICompareModel &trained = copy.model();
    TrainingPasses::train(trained, trues, m_course);
    // The model's own name is left out, so its own pictures cannot be chosen as false samples.
    const QMap<QString, cv::Mat> others = m_library.firstImagesExcept(model->getName());
    if (stopped())
        return false;
    const QMap<QString, double> scores = scoresOf(trained, others);
    if (stopped())
        return false;
    // Scoring uses one picture per other model, but a chosen model then contributes all its
    // pictures: two chosen models with 4 and 6 pictures give 10 false samples.
    const std::vector<cv::Mat> falses = picturesOf(FalseSamples::notRejected(scores));
    TrainingPasses::retrainWeight(trained, falses, m_course);
    TrainingPasses::computeTrueSampleDis(trained, trues, m_course);
    if (stopped())
        return false;
    m_report.progress(title, preparing, 2, ProgressValue);

    makeDir(folders.libraryFolder());
    makeDir(folders.templateRoot());
    // Stored files keep the model's name in Latin-1, "?" for every other character.
    trained.setName(name.toLatin1().toStdString());
    // First of two saves into the same temporary file. This one comes before the threshold is
    // computed; the second, after computeDisThre, stores the state that finishTraining hands over.
    if (!saveTraining(copy, name, title))
        return closeAfterFailure();
    writeDisplayPicture(*model, trues.front(), title);
    if (stopped())
        return false;
    m_report.progress(title, preparing, 3, ProgressValue);
    m_report.progress(title, preparing, 4, ProgressValue);
    m_report.progress(title, tr("%1的模板 正在获取特征值,请稍后....").arg(name), 4, ProgressLabel);
    // The cache setting is chosen before computeDisThre and differs between the runs: off here, on
    // in retrainAll.
    trained.setEnableCache(false);
    TrainingPasses::computeDisThre(trained, falses, nullptr, kNoReference, kNoReference, m_course);
    // The result is kept until the stop check below, so a stop takes precedence over a failed
    // save. finishTraining runs only if this save succeeded, because it relies on the file written
    // here.
    const bool saved = saveTraining(copy, name, title);
    if (stopped())
        return false;
    if (!saved || !finishTraining(copy, name, title))
        return closeAfterFailure();
    m_report.progress(title, preparing, kTrainOneDone, ProgressValue);
    m_report.progress(title, preparing, kTrainOneDone, ProgressClose);
    // Format 'g' with 6 keeps six significant digits, so 83.456789 seconds is shown as 83.4568.
    m_report.progress(title, tr("训练完成！%1s").arg(QString::number(m_report.elapsedSeconds(), 'g', 6)),
                      kTrainOneDone, ProgressMessage);
    m_report.modelTrained(name);
    return true;
}

// Works through a list of names taken at the start. A model that has no pictures, may not be
// trained or cannot be stored is skipped with continue, so one bad model does not end the run;
// only a stop does.
bool ModelTrainer::retrainAll()
{
    const QString title = tr("模板更新进度");
    const QStringList names = m_library.modelNames();
    const int n = names.size();
    m_report.progress(title, tr("正在初始化所有模板 共需要训练%1个模板,请稍后.....").arg(n), n, ProgressOpen);
    const ModelFolders folders = ModelFolders::ofAppDir(m_appDir);
    for (int i = 0; i < n && !stopped(); ++i) {
        const QString &name = names[i];
        const QString done = QString::number(i + 1);
        // The value sent is the zero-based index, so three models send 0, 1 and 2 and the maximum
        // is not reached. The dialog is closed by the explicit request after the loop.
        m_report.progress(title, QString(), i, ProgressValue);
        const TemplateImageSet *set = m_library.templateSet(name);
        if (!set)
            continue;
        m_report.progress(title,
                          tr("正在训练%1的模板 已完成%2/%3,请稍后.....")
                              .arg(name, done, QString::number(m_library.modelNames().size())),
                          n, ProgressLabel);
        WheelModel *model = m_library.getModel(name);
        const std::vector<cv::Mat> trues = set->images();
        if (trues.empty())
            continue;
        if (stopped())
            return false;
        TrainingCopy copy(*model->getCompareModel(), folders.modelFile(name));
        if (!mayTrain(copy, name, title))
            continue;
        ICompareModel &trained = copy.model();
        TrainingPasses::train(trained, trues, m_course);
        const QMap<QString, cv::Mat> others = m_library.firstImagesExcept(model->getName());
        // Unlike trainOne, this run takes its false samples from closerHalf of the scored models,
        // again with all pictures of each one chosen.
        const std::vector<cv::Mat> falses = picturesOf(FalseSamples::closerHalf(scoresOf(trained, others)));
        TrainingPasses::retrainWeight(trained, falses, m_course);
        TrainingPasses::computeTrueSampleDis(trained, trues, m_course);
        if (stopped())
            return false;
        writeDisplayPicture(*model, trues.front(), title);
        m_report.progress(title,
                          tr("%1的模板获取特征 已完成%2/%3,请稍后.....")
                              .arg(name, done, QString::number(m_library.modelNames().size())),
                          n, ProgressLabel);
        trained.setEnableCache(true);
        if (stopped())
            return false;
        TrainingPasses::computeDisThre(trained, falses, nullptr, kNoReference, kNoReference, m_course);
        if (stopped())
            return false;
        // Logged before the save, so the threshold is on record even when storing the training
        // fails.
        qCWarning(hxModelUiLog).noquote() << name << ":" << "disthre" << trained.getDisThre();
        // The helper that failed has already reported it. The model then sends neither its mask
        // nor modelTrained.
        if (!saveTraining(copy, name, title) || !finishTraining(copy, name, title))
            continue;
        m_report.maskOfTrainedModel(hxMatImage::toQImage(trained.getMaskImage()));
        m_report.modelTrained(name);
        m_report.progress(title, QString(), i, ProgressValue);
    }
    // Also reached when the loop's own condition saw the stop, so a stopped run does not send the
    // completion message.
    if (stopped())
        return false;
    m_report.progress(title, QString(), n, ProgressClose);
    m_report.progress(title, tr("全部模板更新完成！%1s").arg(QString::number(m_report.elapsedSeconds(), 'g', 6)), n,
                      ProgressMessage);
    return true;
}

QMap<QString, double> ModelTrainer::scoresOf(ICompareModel &trained, const QMap<QString, cv::Mat> &others) const
{
    // The pictures go in by the map's key order and the loop below walks the same map again, so
    // distances[0] belongs to the first name and distances[1] to the second. This needs
    // testSamples to return one distance per picture, in input order.
    const std::vector<double> distances =
        TrainingPasses::testSamples(trained, std::vector<cv::Mat>(others.cbegin(), others.cend()), m_course);
    QMap<QString, double> scores;
    size_t k = 0;
    for (auto it = others.cbegin(); it != others.cend(); ++it)
        scores.insert(it.key(), distances[k++]);
    return scores;
}

std::vector<cv::Mat> ModelTrainer::picturesOf(const QStringList &names) const
{
    std::vector<cv::Mat> pictures;
    // Copying a cv::Mat copies its header and shares the pixels, so gathering many pictures stays
    // cheap.
    for (const ModelSamples &samples : m_library.samplesOf(names))
        pictures.insert(pictures.end(), samples.images.cbegin(), samples.images.cend());
    return pictures;
}

bool ModelTrainer::mayTrain(const TrainingCopy &copy, const QString &name, const QString &title)
{
    QString why;
    // The file check comes first, so its reason is the one reported when both conditions fail.
    if (!ModelFolders::ofAppDir(m_appDir).mayTouch(name, &why))
        why = QStringLiteral("its files may not be touched: ") + why;
    else if (!copy.isValid())
        why = QStringLiteral("its comparison model cannot be copied");
    else
        return true;
    reportFailure(title, tr("%1的模板不能训练，详见日志").arg(name), why);
    return false;
}

// Returns nothing on purpose to its callers: a failed thumbnail is reported, but the training
// carries on.
void ModelTrainer::writeDisplayPicture(const IWheelModel &model, const cv::Mat &first, const QString &title)
{
    // A model that already has a picture path keeps it, so retraining does not replace its display
    // picture.
    if (!model.getPicPath().isEmpty())
        return;
    const QString name = model.getName();
    QString why;
    const bool written = writeModelDisplayPicture(ModelFolders::ofAppDir(m_appDir), name, first, &why);
    if (!written) {
        reportFailure(title, tr("%1的缩略图保存失败，详见日志").arg(name), why);
        return;
    }
    m_report.displayPictureWritten(name, ModelFolders::storedDisplayPath(name));
}

bool ModelTrainer::saveTraining(TrainingCopy &copy, const QString &name, const QString &title)
{
    QString why;
    if (copy.save(&why))
        return true;
    reportFailure(title, tr("%1的模板文件保存失败，详见日志").arg(name), why);
    return false;
}

// Call only after a successful saveTraining, whose temporary file replaces the model's file here.
// The operator reads the same text for both failures; the logged reason tells them apart.
bool ModelTrainer::finishTraining(TrainingCopy &copy, const QString &name, const QString &title)
{
    QString why;
    if (copy.finish(&why))
        return true;
    reportFailure(title, tr("%1的模板文件保存失败，详见日志").arg(name), why);
    return false;
}

// Does not close the dialog: trainOne does that itself after a failure, while retrainAll keeps it
// open for the remaining models.
void ModelTrainer::reportFailure(const QString &title, const QString &text, const QString &why)
{
    qCWarning(hxModelUiLog).noquote() << "training:" << text << "-" << why;
    m_report.progress(title, text, 0, ProgressMessage);
}
