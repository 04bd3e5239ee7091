/*
 * Trains on a detached copy and publishes it in two steps, first the file and then the live model.
 * save() must succeed before finish(), and m_saved carries that result between them.
 */
#include "trainingcopy.h"

#include "hxapppaths.h"
#include "imagecomparemodel.h"
#include "modeluiconstants.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

TrainingCopy::TrainingCopy(ICompareModel &live, const QString &modelFile)
    : m_live(dynamic_cast<ImageCompareModel *>(&live))
    , m_copy(m_live ? m_live->detachedCopy() : nullptr)
    , m_modelFile(modelFile)
    , m_temporaryFile(modelFile + QLatin1String(hxModelUi::kTrainingFileSuffix))
{
}

TrainingCopy::~TrainingCopy()
{
    // After a successful finish() the rename has already taken this file away, so nothing is left
    // to remove.
    if (QFileInfo::exists(m_temporaryFile))
        QFile::remove(m_temporaryFile);
}

bool TrainingCopy::isValid() const
{
    return m_copy != nullptr;
}

ICompareModel &TrainingCopy::model()
{
    return *m_copy;
}

bool TrainingCopy::save(QString *why)
{
    // Overwrites the earlier result: a failed save after a good one blocks finish().
    m_saved = m_copy->save(hxAppPaths::toCvPath(m_temporaryFile));
    if (!m_saved && why)
        *why = QStringLiteral("%1 cannot be written").arg(m_temporaryFile);
    return m_saved;
}

bool TrainingCopy::finish(QString *why)
{
    if (!m_saved) {
        if (why)
            *why = QStringLiteral("the training was not saved");
        return false;
    }
    // rename(2) replaces the model file in one step: a reader sees the old file or the new one.
    if (std::rename(QFile::encodeName(m_temporaryFile).constData(), QFile::encodeName(m_modelFile).constData())
        != 0) {
        if (why)
            *why = QStringLiteral("%1 cannot replace %2: %3")
                       .arg(m_temporaryFile, m_modelFile, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Done only after the rename succeeded, so a failure leaves the live model untouched.
    m_live->assignFrom(*m_copy);
    m_live->setFilePath(hxAppPaths::toCvPath(m_modelFile));
    return true;
}
