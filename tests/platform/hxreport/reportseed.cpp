/*
 * Fills a report database for the tests through the station's own writer, so the rows look like
 * those of a running station. The process is put in a fixed time zone before main, which makes the
 * conversions between local time and UTC the same on each machine.
 */
#include "reportseed.h"

#include "resultdbconstants.h"
#include "resultrecords.h"

#include <QBuffer>
#include <QImage>
#include <QVariantMap>

#include <cstdlib>
#include <ctime>

namespace {

// Set before main, so Qt and the C library see it from the start.
const bool kChinaTime = [] {
    // POSIX counts the offset westwards, so CST-8 is eight hours ahead of UTC: local 07:30 is
    // 23:30 of the day before. The 1 replaces a TZ that is already set.
    setenv("TZ", "CST-8", 1);
    tzset();
    return true;
}();

const QString kTimeFormat = QLatin1String(ResultDb::kTimeFormat);

} // namespace

void ReportSeed::SetUp()
{
    ASSERT_TRUE(kChinaTime);
    ASSERT_TRUE(db->initDB());
}

void ReportSeed::addRecognition(const QString &model, double diameter, const QString &time, const QByteArray &pic)
{
    const QVariantMap row = {
        {QStringLiteral("model"), model},          {QStringLiteral("diameter"), diameter},
        {QStringLiteral("hight"), diameter / 4},   {QStringLiteral("correlate"), 0.9},
        {QStringLiteral("detecttime"), 0.25},      {QStringLiteral("time"), time},
        {QStringLiteral("pic"), pic},
    };
    ASSERT_TRUE(db->insertDetectResult(row));
}

void ReportSeed::addPositioning(const QString &model, const QString &localTime)
{
    LocateResult result;
    result.name = model;
    result.message = QStringLiteral("run Alg success");
    ASSERT_TRUE(db->insertValue(result));
    // LocateResult is given no time here, so the newest row, the one with the highest uid, gets
    // its time afterwards, converted to UTC.
    probe.exec(QStringLiteral("UPDATE valueTable SET create_time = ? WHERE uid = (SELECT max(uid) FROM valueTable)"),
               {at(localTime).toUTC().toString(kTimeFormat)});
}

void ReportSeed::addLog(const QString &message, const QString &time, int logClass)
{
    WarningRecord record;
    record.message = message;
    record.time = time;
    record.logClass = QString::number(logClass);
    ASSERT_TRUE(db->insertWarning(record));
}

QByteArray ReportSeed::jpegPicture()
{
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save needs a device that is open for writing; the buffer puts the JPEG data into
    // bytes.
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "jpg", 20);
    return bytes;
}

QDateTime ReportSeed::at(const QString &localTime)
{
    // The result is in local time. Text that does not match the format gives an invalid QDateTime.
    return QDateTime::fromString(localTime, kTimeFormat);
}
