#pragma once

#include "resultrecords.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QVariantMap>

class DetectDataDB;

// The result-saving thread's worker: turns a recognition result into a row of the
// recognition table, with a small JPEG of its picture. Lives on the saving thread; records
// arrive through doWork and go back through resultReady, one thread owning each at a time.
class QSaveResult : public QObject
{
    Q_OBJECT

public:
    // A result on its way to the table: the values of the record, with its pictures as
    // images converted on the GUI thread, so the saving thread never touches a QPixmap.
    struct Record : Result2Ui
    {
        QImage resultImage;
        QImage sourceImage;
    };

    QSaveResult();
    ~QSaveResult() override;

    // A copy of `result` for doWork: every value, the pictures as images (the pixmaps stay
    // behind). GUI thread. The caller owns it until it emits it.
    static Result2Ui *makeRecord(const Result2Ui &result);
    // Deletes a record made by makeRecord; null does nothing.
    static void deleteRecord(Result2Ui *record);
    // The row stored for the record: "model", "diameter", "hight", "correlate",
    // "detecttime", "time" (now, local) and "pic", the JPEG at quality 20 of the result
    // picture, or of the source picture scaled to 250 pixels wide when there is none
    // (empty when there is neither).
    static QVariantMap rowOf(const Record &record);

    void setRootPath(const QString &rootPath) { m_rootPath = rootPath; }
    void setDetectDB(DetectDataDB *detectDB) { m_detectDB = detectDB; }

public slots:
    // pResult: made by makeRecord, or null (ignored). Stores its row when there is a result
    // database, then hands the record back through resultReady, stored or not.
    void doWork(Result2Ui *pResult);

signals:
    void resultReady(Result2Ui *pResult);

private:
    QString m_rootPath;  // the application directory; kept for the worker's owner, not read
    DetectDataDB *m_detectDB = nullptr;  // not owned
};
