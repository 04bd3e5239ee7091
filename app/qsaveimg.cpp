/*
 * Files the pictures of one record through PictureArchive and SaveImgThread::write, then signals
 * the record back.
 */
#include "qsaveimg.h"

#include "hxclock.h"
#include "hxglobalconfig.h"
#include "picturearchive.h"
#include "resultrecords.h"
#include "saveimgthread.h"

QSaveImg::QSaveImg() = default;

QSaveImg::~QSaveImg() = default;

void QSaveImg::doWork(Result2Ui *pResult)
{
    if (m_config && pResult) {
        // One archive serves the whole record, so its camera and result pictures carry the same
        // time in their names.
        const PictureArchive archive(PictureArchive::settleRoot(), hxClock::now());
        for (const PictureArchive::Filing &filing :
             archive.recognitionFilings(*pResult, *m_config, PictureArchive::Naming::Plain, 0)) {
            if (archive.holds(filing.file))
                SaveImgThread::write(filing.picture.toImage(), filing.file.dir, filing.file.fileName);
        }
    }
    emit resultReady(pResult);
}
