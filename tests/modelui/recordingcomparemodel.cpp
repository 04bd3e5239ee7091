/*
 * Replaces the computing parts of an image compare model with entries in a shared journal and
 * answers looked up there. Pictures are recognised by the grey value of their top-left pixel,
 * which the journal maps to a model name and a score. Copies write to the same journal under a
 * marked owner, so one list keeps the order of calls across models. Naming and saving are recorded
 * and then passed on to the base class.
 */
#include "recordingcomparemodel.h"

#include <QFileInfo>
#include <QMutexLocker>

#include <cfloat>

QStringList RecordingCompareModel::Journal::recorded() const
{
    QMutexLocker locker(&lock);
    // Copied under the lock, so the caller gets a snapshot that later calls do not change.
    return calls;
}

QStringList RecordingCompareModel::Journal::callsOf(const QString &owner) const
{
    QStringList own;
    // The colon is part of the prefix, so owner "A" does not pick up entries of its copy "A*".
    // From "A: train B" the result keeps "train B".
    const QString prefix = owner + QStringLiteral(": ");
    for (const QString &call : recorded()) {
        if (call.startsWith(prefix))
            own << call.mid(prefix.size());
    }
    return own;
}

RecordingCompareModel::RecordingCompareModel(std::shared_ptr<Journal> journal, QString owner)
    : m_journal(std::move(journal))
    , m_owner(std::move(owner))
{
}

std::unique_ptr<ImageCompareModel> RecordingCompareModel::detachedCopy() const
{
    // Each level of copying adds one star, so a copy of "A*" records as "A**".
    auto copy = std::make_unique<RecordingCompareModel>(m_journal, m_owner + QLatin1Char('*'));
    copy->assignFrom(*this);
    return copy;
}

void RecordingCompareModel::record(const QString &call) const
{
    const QString entry = m_owner + QStringLiteral(": ") + call;
    {
        // The inner block releases the lock before the hook runs, so a hook can read the journal
        // through recorded() without blocking on it.
        QMutexLocker locker(&m_journal->lock);
        m_journal->calls << entry;
    }
    if (m_journal->afterCall)
        m_journal->afterCall(entry);
}

QString RecordingCompareModel::modelsOf(const std::vector<cv::Mat> &pictures) const
{
    QStringList names;
    // Pictures must be non-empty and 8-bit, as pixel (0, 0) is read directly. A grey without a
    // model gives "?", so the number of samples stays visible.
    for (const cv::Mat &picture : pictures)
        names << m_journal->modelOfGrey.value(picture.at<uchar>(0, 0), QStringLiteral("?"));
    return names.join(QLatin1Char(','));
}

void RecordingCompareModel::train(const std::vector<cv::Mat> &samples)
{
    record(QStringLiteral("train ") + modelsOf(samples));
}

double RecordingCompareModel::testSample(const cv::Mat &picture)
{
    const int grey = picture.at<uchar>(0, 0);
    record(QStringLiteral("testSample ") + m_journal->modelOfGrey.value(grey));
    // A grey without a score yields the largest double.
    return m_journal->scoreOfGrey.value(grey, DBL_MAX);
}

void RecordingCompareModel::retrainWeight(const std::vector<cv::Mat> &falseSamples)
{
    record(QStringLiteral("retrainWeight ") + modelsOf(falseSamples));
}

void RecordingCompareModel::computeTrueSampleDis(const std::vector<cv::Mat> &samples)
{
    record(QStringLiteral("computeTrueSampleDis ") + modelsOf(samples));
}

void RecordingCompareModel::setEnableCache(bool enable)
{
    record(QStringLiteral("setEnableCache ") + (enable ? QStringLiteral("on") : QStringLiteral("off")));
}

void RecordingCompareModel::computeDisThre(const std::vector<cv::Mat> &falseSamples, double *, double refA,
                                           double refB)
{
    record(QStringLiteral("computeDisThre %1 %2 %3").arg(modelsOf(falseSamples)).arg(refA).arg(refB));
    // The threshold is a constant, whatever the samples and references are.
    setDisThre(kTrainedThreshold);
}

void RecordingCompareModel::setName(std::string newName)
{
    record(QStringLiteral("setName ") + QString::fromStdString(newName));
    ImageCompareModel::setName(std::move(newName));
}

bool RecordingCompareModel::save(std::string path)
{
    // Only the file name is recorded, so entries do not depend on the directory. It comes before
    // the save, so a failed save is listed too.
    record(QStringLiteral("save ") + QFileInfo(QString::fromStdString(path)).fileName());
    return ImageCompareModel::save(std::move(path));
}

cv::Mat RecordingCompareModel::getMaskImage() const
{
    return cv::Mat(8, 8, CV_8UC1, cv::Scalar(255));
}
