/*
 * Carries a recognition result to the database: makeRecord copies it into a heap record with plain
 * images, doWork inserts the row built by rowOf and signals the record back, and deleteRecord
 * frees it.
 */
#include "qsaveresult.h"

#include "appconstants.h"
#include "detectdatadb.h"
#include "hxapplog.h"
#include "hxfileutils.h"
#include "jpegbytes.h"
#include "resultdbconstants.h"

#include <QByteArray>

namespace {

// The source scaled to the thumbnail width; the height follows the source's aspect ratio,
// truncated.
QImage thumbnailOf(const QImage &source)
{
    const double ratio = double(source.width()) / double(source.height());
    // A 1000 by 750 source has the ratio 1.333, so a width of 250 gives 187.5, cut to 187. The
    // source must not be null, or its zero height would be a divisor.
    const int height = int(App::kThumbnailWidth / ratio);
    return source.scaled(App::kThumbnailWidth, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

QSaveResult::QSaveResult() = default;

QSaveResult::~QSaveResult() = default;

Result2Ui *QSaveResult::makeRecord(const Result2Ui &result)
{
    auto *record = new Record;
    static_cast<Result2Ui &>(*record) = result;
    record->resultImage = result.pixResult.toImage();
    record->sourceImage = result.pixSource.toImage();
    // The assignment above also copied the pixmaps; they are cleared here so that none travels to
    // the saving thread.
    record->pixResult = QPixmap();
    record->pixSource = QPixmap();
    return record;
}

void QSaveResult::deleteRecord(Result2Ui *record)
{
    // The cast back to Record is valid only for pointers from makeRecord; it makes the delete run
    // the destructor that frees the two images.
    delete static_cast<Record *>(record);
}

QVariantMap QSaveResult::rowOf(const Record &record)
{
    const QImage picture = !record.resultImage.isNull() || record.sourceImage.isNull()
                               ? record.resultImage
                               : thumbnailOf(record.sourceImage);
    return {
        {QStringLiteral("model"), record.modeName},
        {QStringLiteral("diameter"), record.diameter},
        {QStringLiteral("hight"), record.thickness},
        {QStringLiteral("correlate"), record.score},
        {QStringLiteral("detecttime"), record.runTime},
        {QStringLiteral("time"), currentDateTimeText(QLatin1String(ResultDb::kTimeFormat))},
        {QStringLiteral("pic"), jpegBytes(picture, App::kStoredPictureQuality, "the result row's picture")},
    };
}

void QSaveResult::doWork(Result2Ui *pResult)
{
    if (!pResult)
        return;
    // The database logs a refused insert itself; the record goes back either way.
    if (m_detectDB)
        m_detectDB->insertDetectResult(rowOf(*static_cast<Record *>(pResult)));
    emit resultReady(pResult);
}
