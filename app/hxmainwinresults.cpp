// The main window's result display and picture archive: the result panel, the counters, the
// history strip, and the camera, result and positioning pictures filed by day, outcome and
// model, each written by a saver thread of its own.
#include "hxmainwin.h"

#include "caminfo.h"
#include "hxapplog.h"
#include "hxapppaths.h"
#include "hxclock.h"
#include "hxglobalconfig.h"
#include "icorectrl.h"
#include "iwheelmodel.h"
#include "modellibconstants.h"
#include "modelsview.h"
#include "picturearchive.h"
#include "picturefile.h"
#include "qpixmaplistbar.h"
#include "resultrecords.h"
#include "saveimgthread.h"
#include "thumbnailcache.h"
#include "ui_hxmainwin.h"
#include "wheelctrl.h"

#include <QDir>
#include <QLabel>

#include <algorithm>

namespace {

const char kNoPicture[] = ":/image/no-img";
// The model picture sits inside the label's frame.
constexpr int kModelPictureMargin = 15;

const char kFoundFrame[] = "QLabel{border: 5px solid rgb(0,250,0,250);background-color: rgb(200, 200, 200);}";
const char kNotFoundFrame[] = "QLabel{border: 5px solid rgb(250,0,0,250);background-color: rgb(200, 200, 200);}";
const char kOkStyle[] = "font: 75 24pt \"Consolas\";background-color: rgb(0, 255, 0);";
const char kNgStyle[] = "font: 75 24pt \"Consolas\";background-color: rgb(255, 0, 0);";

} // namespace

void hxMainWin::showRecognitionResult(Result2Ui *result)
{
    if (!result)
        return;
    hxGlobalConfig *config = hxGlobalConfig::instance();
    QLabel *picture = ui->main_lb_res_model_pic;
    const int side = std::min(picture->width(), picture->height()) - kModelPictureMargin;
    if (!m_modelPictures || m_modelPictureSide != side) {
        m_modelPictures = std::make_unique<ThumbnailCache>(QSize(side, side));
        m_modelPictureSide = side;
    }
    const auto countDetection = [this](IWheelModel *model) {
        model->addCount(1);
        if (m_modelsView)
            emit m_modelsView->sgValueChange(model->getName());
    };

    if (result->modeName.isEmpty()) {
        ++config->ngCount;
        picture->setPixmap(m_modelPictures->thumbnail(QLatin1String(kNoPicture)));
        picture->setStyleSheet(QLatin1String(kNotFoundFrame));
        result->modeName = QLatin1String(ModelLib::kNoModelName);
        ui->main_lb_res_okng->setText(result->modeName);
        ui->main_lb_res_okng->setStyleSheet(QLatin1String(kNgStyle));
        if (IWheelModel *noModel = m_wheelCtrl->model(result->modeName))
            countDetection(noModel);
    } else if (IWheelModel *model = m_wheelCtrl->model(result->modeName)) {
        picture->setPixmap(m_modelPictures->thumbnail(hxAppPaths::join(m_wheelCtrl->appDir(), model->getPicPath())));
        countDetection(model);
        ui->main_lb_res_okng->setText(QStringLiteral("OK"));
        ui->main_lb_res_okng->setStyleSheet(QLatin1String(kOkStyle));
        picture->setStyleSheet(QLatin1String(kFoundFrame));
    }
    ++config->totalCount;
    ui->main_lb_res_model_time->setText(QString::number(result->runTime, 'f', 2) + QLatin1Char('s'));
    ui->main_lb_res_model_id->setText(result->modeName);
    ui->main_lb_res_model_score->setText(QString::number(result->score * 100, 'f', 1) + QLatin1Char('%'));
    if (m_historyBar)
        m_historyBar->addPixmap(result->pixResult.isNull() ? result->pixSource : result->pixResult, result->modeName);
}

void hxMainWin::saveRecognitionImages(Result2Ui *result)
{
    if (!result)
        return;
    qCDebug(hxAppLog) << "satrt tread save Image";
    const int exposure = firstCameraExposure();
    const PictureArchive archive(PictureArchive::settleRoot(), hxClock::now());
    if (!QDir().mkpath(archive.dataFolder()))
        qCWarning(hxAppLog).noquote() << "cannot make the picture archive's folder" << archive.dataFolder();
    for (const PictureArchive::Filing &filing : archive.recognitionFilings(
             *result, *hxGlobalConfig::instance(), PictureArchive::Naming::Measured, exposure))
        fileIntoArchive(archive, filing.file, filing.picture);
}

void hxMainWin::sweepPictureArchive()
{
    // Pictures are written under a temporary name first: a station killed while saving left
    // at most those, in the day it was saving into.
    const QString day = PictureArchive(PictureArchive::settleRoot(), QDateTime()).newestDayFolder();
    if (!day.isEmpty())
        PictureFile::removeLeftovers(day);
}

void hxMainWin::saveImageAsync(QPixmap picture, QString dir, QString fileName)
{
    auto *saver = new SaveImgThread;
    saver->setData(picture, std::move(dir), std::move(fileName));
    connect(saver, &QThread::finished, saver, &QObject::deleteLater);
    m_pictureSavers.removeAll(QPointer<QThread>());
    m_pictureSavers.append(saver);
    saver->start(QThread::InheritPriority);
}

void hxMainWin::fileIntoArchive(const PictureArchive &archive, const ArchiveFile &file, const QPixmap &picture)
{
    if (archive.holds(file))
        saveImageAsync(picture, file.dir, file.fileName);
}

int hxMainWin::firstCameraExposure()
{
    CamInfo info;
    if (m_coreCtrl)
        m_coreCtrl->getCameraInfo(m_firstCamera, &info);
    return info.exposure;
}

void hxMainWin::saveValueImagesOld(QImage picture, QString name)
{
    const PictureArchive archive(PictureArchive::settleRoot(), hxClock::now());
    fileIntoArchive(archive, archive.positioningPicture(name), QPixmap::fromImage(picture));
}
