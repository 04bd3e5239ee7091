/*
 * Turns two marks on a picture into a stored scale, real distance divided by pixel distance.
 * Showing the page copies the stored points into m_p1 and m_p2 and draws them as locked regions.
 * Once unlocked, a drag comes back from the viewer as a signal, updates the points and refreshes
 * the pixel distance. Apply reads that distance back from its edit, checks it with the typed
 * values and only then writes to the shared hxGlobalConfig. The points and the picture size must
 * be set before regions are drawn, since region positions are computed from them.
 */
#include "hximagecaliui.h"

#include "awesomeimgviewer.h"
#include "hxoperatordialogs.h"
#include "hxviewerconstants.h"
#include "hxviewerlog.h"
#include "ui_hximagecaliui.h"

#include "hxapppaths.h"
#include "hxfileutils.h"
#include "hxglobalconfig.h"

#include <QEvent>
#include <QImage>
#include <QLayout>
#include <QSettings>
#include <QTimerEvent>

#include <cmath>

namespace {

const char kStandardPicture[] = "user/StandImage.png";
const char kViewSettingsFile[] = "showImg.ini";
const char kViewScaleKey[] = "ShowImg/Scale_Stand";
const char kLockWarningStyle[] = "background-color: rgb(255, 68, 55);";

const QColor kPointColor(0, 255, 0);
const QColor kPointSelectedColor(255, 0, 255);

// Writes in the C locale, whatever the system's language, so readFinite() can parse the text
// again.
QString formatNumber(double value)
{
    return QString::number(value, 'g', hxViewer::kCalibrationDigits);
}

// The number in `text`, when it is one and finite (C locale; blanks around it are allowed).
bool readFinite(const QString &text, double &value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

} // namespace

// The page also works when no viewer could be created: m_viewer then stays null, the connections
// are skipped, and the methods that draw test the pointer first.
hxImageCaliUI::hxImageCaliUI(QWidget *parent, std::unique_ptr<IOperatorDialogs> dialogs)
    : QWidget(parent)
    , ui(std::make_unique<Ui_hxImageCaliUI>())
    , m_dialogs(dialogs ? std::move(dialogs) : std::make_unique<hxOperatorDialogs>())
{
    ui->setupUi(this);
    m_viewer = createViewer(ui->widget);
    if (m_viewer) {
        connect(m_viewer, &AwesomeImgViewer::filterroiChanged, this, &hxImageCaliUI::onROIChange);
        connect(m_viewer, &AwesomeImgViewer::pixelClicked, this, &hxImageCaliUI::onPixelClicked);
        connect(m_viewer, &AwesomeImgViewer::roiLockIng, this, &hxImageCaliUI::onRoiLockIng);
        connect(m_viewer, &AwesomeImgViewer::sgImageScale, this, &hxImageCaliUI::onImageScale);
    }
    for (QPushButton *button : {ui->m_pbLoadImg, ui->m_pbApply, ui->m_pbExit, ui->m_pbLock})
        connect(button, &QPushButton::clicked, this, &hxImageCaliUI::onButtonClicked);

    // A missing key gives the default zoom, while stored text that is no number reads as 0.0. The
    // result goes through setViewScale(), whose refusal is only logged, so a damaged settings file
    // does not stop the page from opening.
    const QSettings viewSettings(viewSettingsPath(), QSettings::IniFormat);
    const double scale =
        viewSettings.value(QLatin1String(kViewScaleKey), hxViewer::kDefaultCalibrationViewScale).toDouble();
    if (m_viewer && !m_viewer->setViewScale(scale))
        qCWarning(hxViewerLog) << "hxImageCaliUI: stored zoom refused:" << scale;
}

hxImageCaliUI::~hxImageCaliUI() = default;

double hxImageCaliUI::pointDistance(QPoint a, QPoint b)
{
    // One operand is converted before subtracting, so points far apart cannot overflow int. For
    // (10, 20) and (13, 24) the differences are -3 and -4 and the distance is 5.
    const double dx = double(a.x()) - b.x();
    const double dy = double(a.y()) - b.y();
    return std::sqrt(dx * dx + dy * dy);
}

QString hxImageCaliUI::standardPicturePath()
{
    return hxAppPaths::path(QLatin1String(kStandardPicture));
}

QString hxImageCaliUI::viewSettingsPath()
{
    return hxAppPaths::path(QLatin1String(kViewSettingsFile));
}

AwesomeImgViewer *hxImageCaliUI::createViewer(QWidget *placeholder)
{
    if (!placeholder || !placeholder->parentWidget() || !placeholder->parentWidget()->layout())
        return nullptr;
    // Created without a parent; the layout adopts the viewer when the replacement succeeds. Until
    // then this function owns it, which is why the failure branch deletes it.
    auto *viewer = new AwesomeImgViewer();
    QLayoutItem *replaced =
        placeholder->parentWidget()->layout()->replaceWidget(placeholder, viewer, Qt::FindChildrenRecursively);
    if (!replaced) {
        qCWarning(hxViewerLog) << "hxImageCaliUI: no layout holds the viewer's placeholder";
        delete viewer;
        return nullptr;
    }
    // replaceWidget() hands the old layout item to the caller and leaves the placeholder a child
    // of its parent, so both are deleted here. The form's pointer to the placeholder dangles from
    // now on and must not be used again.
    delete replaced;
    delete placeholder;
    return viewer;
}

// Converts from picture pixels, counted from the top left corner, to coordinates around the
// picture's centre. With a picture 1281 wide, x = 700 becomes 700 - 640 = 60. m_imgWidth and
// m_imgHeight must already describe the picture being shown.
void hxImageCaliUI::addCalibrationPoint(QPoint p, const QString &id)
{
    if (!m_viewer)
        return;
    // Integer halves, as the picture item's origin lies at the picture's centre.
    const QPointF centre(p.x() - m_imgWidth / 2, p.y() - m_imgHeight / 2);
    const double radius = hxsingleton<hxGlobalConfig>::instance()->pointCircle;
    m_viewer->addPointRoi(centre, radius, 0.0, id, kPointColor, kPointSelectedColor);
}

void hxImageCaliUI::showCalibrationPicture(const QImage &picture)
{
    if (m_viewer) {
        // Old regions go first, or a second call would add another P1 and P2 beside them. The size
        // is stored before the points are added because addCalibrationPoint() subtracts half of
        // it; a null picture has size 0, so the points then keep their raw coordinates.
        m_viewer->clearRois();
        m_imgHeight = picture.height();
        m_imgWidth = picture.width();
        m_viewer->setImg(picture);
        addCalibrationPoint(m_p1, QStringLiteral("P1"));
        addCalibrationPoint(m_p2, QStringLiteral("P2"));
        m_viewer->showRoiLabels(true);
    }
    // Comes after the points are added, so the new regions are locked too. It runs even without a
    // viewer, to keep m_locked and the button text in step.
    setPointsLocked(true);
}

void hxImageCaliUI::setPointsLocked(bool locked)
{
    m_locked = locked;
    if (m_viewer)
        m_viewer->lockRois(locked);
    updateLockButton();
}

void hxImageCaliUI::updateLockButton()
{
    // The button names the action it offers.
    ui->m_pbLock->setText(m_locked ? tr("解锁") : tr("上锁"));
}

void hxImageCaliUI::updatePixelDistance()
{
    // applyCalibration() parses this text again, so the scale is computed from the digits shown
    // here and not from the unrounded distance.
    ui->m_lineEdit_pixlength->setText(formatNumber(pointDistance(m_p1, m_p2)));
}

// Runs at every show, so drags and entries that were not applied give way to the stored
// calibration.
void hxImageCaliUI::showEvent(QShowEvent *event)
{
    const hxGlobalConfig *config = hxsingleton<hxGlobalConfig>::instance();
    ui->m_lineEdit_P1X->setText(QString::number(config->point1.x()));
    ui->m_lineEdit_P1Y->setText(QString::number(config->point1.y()));
    ui->m_lineEdit_P2X->setText(QString::number(config->point2.x()));
    ui->m_lineEdit_P2Y->setText(QString::number(config->point2.y()));
    ui->m_lineEdit_Xoffset->setText(formatNumber(config->pointXoffset));
    ui->m_lineEdit_Yoffset->setText(formatNumber(config->pointYoffset));
    // Both points must be set before the next call and before the picture is shown: the distance
    // and the two regions are taken from these members, not from the edits.
    m_p1 = config->point1;
    m_p2 = config->point2;
    updatePixelDistance();
    ui->m_lineEdit_length->setText(formatNumber(config->length));
    ui->m_lineEdit_scale->setText(formatNumber(config->scale));
    // A missing standard picture (before the first one was chosen) shows nothing.
    showCalibrationPicture(QImage(standardPicturePath()));
    QWidget::showEvent(event);
}

void hxImageCaliUI::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The form's text is the locked one; the state decides.
        updateLockButton();
    }
    QWidget::changeEvent(event);
}

void hxImageCaliUI::timerEvent(QTimerEvent *event)
{
    // Timers other than the warning's go to the base class. Qt's timer ids are never 0, so 0 can
    // stand for "no warning showing".
    if (m_timerId == 0 || event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    // A QObject timer repeats until killed. Resetting the id lets the next attempt on a locked
    // point start a new warning.
    killTimer(m_timerId);
    m_timerId = 0;
    ui->label_info->setText(QString());
    ui->label_info->setStyleSheet(QString());
}

void hxImageCaliUI::onButtonClicked()
{
    // The names compared here must match the object names in the form; a renamed button would do
    // nothing, with no error. Called directly, without a sender, the name is empty and no branch
    // is taken.
    const QString name = sender() ? sender()->objectName() : QString();
    if (name == QLatin1String("m_pbLoadImg"))
        loadStandardPicture();
    else if (name == QLatin1String("m_pbApply"))
        applyCalibration();
    else if (name == QLatin1String("m_pbExit"))
        close();
    else if (name == QLatin1String("m_pbLock"))
        setPointsLocked(!m_locked);
}

void hxImageCaliUI::onROIChange(AwesomeRoiInfo roiInfo, QString strID)
{
    if (!roiInfo.points.isEmpty()) {
        // Truncated toward zero, as the stored calibration has always been read.
        const QPoint point(static_cast<int>(roiInfo.points.first().x()), static_cast<int>(roiInfo.points.first().y()));
        if (strID == QLatin1String("P1")) {
            m_p1 = point;
            ui->m_lineEdit_P1X->setText(QString::number(point.x()));
            ui->m_lineEdit_P1Y->setText(QString::number(point.y()));
        } else if (strID == QLatin1String("P2")) {
            m_p2 = point;
            ui->m_lineEdit_P2X->setText(QString::number(point.x()));
            ui->m_lineEdit_P2Y->setText(QString::number(point.y()));
        }
    }
    // An unknown id or an empty region leaves the points alone, so this writes the same distance
    // again.
    updatePixelDistance();
}

void hxImageCaliUI::onPixelClicked(QPoint point)
{
    Q_UNUSED(point)
}

void hxImageCaliUI::onImageScale(double scale)
{
    QSettings viewSettings(viewSettingsPath(), QSettings::IniFormat);
    viewSettings.setValue(QLatin1String(kViewScaleKey), scale);
    // Forces the write now, so that status() on the next line can report a failure to save.
    viewSettings.sync();
    if (viewSettings.status() != QSettings::NoError)
        qCWarning(hxViewerLog) << "hxImageCaliUI: zoom not saved to" << viewSettings.fileName();
}

void hxImageCaliUI::onRoiLockIng(QString strName)
{
    Q_UNUSED(strName)
    ui->label_info->setText(tr("不能操作,请解锁"));
    ui->label_info->setStyleSheet(QLatin1String(kLockWarningStyle));
    // Further attempts while the warning shows neither restart nor extend it.
    if (m_timerId == 0)
        m_timerId = startTimer(hxViewer::kLockWarningMs);
}

void hxImageCaliUI::warn(const QString &text)
{
    m_dialogs->showMessage(this, IOperatorDialogs::MessageKind::Warning, tr("提示"), text);
}

// Checks every entry before changing anything, so a refused value leaves the configuration and the
// displayed scale as they were.
void hxImageCaliUI::applyCalibration()
{
    double pixelLength = 0.0;
    double length = 0.0;
    // A missing or zero distance must not store a scale of 1, 0 or NaN over a good calibration.
    const bool distancesValid = readFinite(ui->m_lineEdit_pixlength->text(), pixelLength) && pixelLength > 0.0
        && readFinite(ui->m_lineEdit_length->text(), length) && length > 0.0;
    // A real length of 50 over 200 pixels gives 0.25. Bad input is mapped to 0 so that it ends in
    // the same warning as a quotient that overflows to infinity or underflows to 0.
    const double ratio = distancesValid ? length / pixelLength : 0.0;
    if (!std::isfinite(ratio) || !(ratio > 0.0)) {
        warn(tr("两点像素距离和实际距离必须是大于0的数字。"));
        return;
    }
    double xOffset = 0.0;
    double yOffset = 0.0;
    if (!readFinite(ui->m_lineEdit_Xoffset->text(), xOffset) || !readFinite(ui->m_lineEdit_Yoffset->text(), yOffset)) {
        warn(tr("物理偏移必须是数字。"));
        return;
    }

    ui->m_lineEdit_scale->setText(formatNumber(ratio));
    hxGlobalConfig *config = hxsingleton<hxGlobalConfig>::instance();
    config->pointXoffset = xOffset;
    config->pointYoffset = yOffset;
    config->point1 = m_p1;
    config->point2 = m_p2;
    config->length = length;
    // Stored at full precision, whereas the edit shows the ratio rounded by formatNumber().
    config->scale = ratio;
    // The values in memory are already replaced at this point. If writing fails they stay in use
    // for this run, and the operator is told so.
    if (!config->writeStandParam())
        warn(tr("标定参数保存失败，本次运行仍使用新的标定值。"));
}

void hxImageCaliUI::loadStandardPicture()
{
    const QString chosen = m_dialogs->openFileName(this, tr("选择标定图"), hxAppPaths::appDir(),
                                                   tr("Image Files (*.png *.jpg *.bmp)"));
    if (chosen.isEmpty())
        return;
    // Decoded before the stored file is touched, so an unreadable choice cannot replace a good
    // standard picture.
    const QImage picture(chosen);
    if (picture.isNull()) {
        qCWarning(hxViewerLog) << "hxImageCaliUI: not a readable picture:" << chosen;
        warn(tr("无法读取所选图像。"));
        return;
    }
    const QString target = standardPicturePath();
    // The file itself is kept as chosen, whatever its format; readers go by its content.
    QString error;
    // Choosing the standard picture itself skips the copy, as source and target would be one file.
    // If copying fails the chosen picture is still displayed below, but the next showEvent() loads
    // the stored one again.
    if (!isSameFile(chosen, target) && !replaceFileWithCopy(chosen, target, &error)) {
        qCWarning(hxViewerLog).noquote() << "hxImageCaliUI: standard picture not replaced:" << error;
        warn(tr("标定图像保存失败，原标定图像保持不变。"));
    }
    showCalibrationPicture(picture);
}
