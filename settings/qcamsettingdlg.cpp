/*
 * Drives one camera, the first the core-control module lists, from a form whose fields are filled
 * by showCamInfo and sent back by the buttons. showCamInfo stores that camera's serial in
 * m_serial, and the size, exposure, trigger and open or close requests pass it to the module.
 * Buttons share one slot that picks the action by object name; number fields go through a
 * validator and acceptedNumber before a setter sees them. m_cameraOpen decides the open button's
 * caption and which fields are enabled, so it is changed through setCameraOpen. Call setCoreCtrl,
 * then showCamInfo, before relying on the buttons.
 */
#include "qcamsettingdlg.h"

#include "settingsconstants.h"
#include "ui_qcamsettingdlg.h"

#include "corectrlconstants.h"
#include "icorectrl.h"
#include "moduletext.h"
#include "hxviewerconstants.h"
#include "ioperatordialogs.h"
#include "operatordialogs.h"
#include "roiimgviewer.h"

#include <QEvent>
#include <QGridLayout>
#include <QIcon>
#include <QIntValidator>

#include <limits>

namespace {

// Plain decimal digits in [bottom, top]: no group separators, whatever the system locale.
QIntValidator *decimalValidator(int bottom, int top, QObject *parent)
{
    // The validator belongs to `parent`, here the page, so the line edits need not delete it.
    auto *validator = new QIntValidator(bottom, top, parent);
    // acceptedNumber converts with QString::toInt, which reads C-locale digits without separators.
    // A validator on the system locale could accept "1,024", which toInt then fails to convert;
    // with this locale both agree.
    QLocale plain = QLocale::c();
    plain.setNumberOptions(QLocale::RejectGroupSeparator);
    validator->setLocale(plain);
    return validator;
}

} // namespace

QCamSettingDlg::QCamSettingDlg(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui_QCamSettingDlg>())
{
    // The form's widgets exist only after this call, so the view, validators and connections below
    // have to follow it.
    ui->setupUi(this);
    setWindowIcon(QIcon(QLatin1String(hxViewer::kStationIcon)));

    auto *viewLayout = new QGridLayout(ui->widget);
    m_viewer = new RoiImgViewer(ui->widget);
    m_viewer->setObjectName(QStringLiteral("Imageview_Setting"));
    viewLayout->addWidget(m_viewer);

    // The bounds match the text of the refusal in sendImageSize: 0 or 70000 is not an acceptable
    // side.
    ui->m_ImgWidth->setValidator(decimalValidator(hxSettings::kMinImageSidePx, hxSettings::kMaxImageSidePx, this));
    ui->m_ImgHeight->setValidator(decimalValidator(hxSettings::kMinImageSidePx, hxSettings::kMaxImageSidePx, this));
    ui->m_Expouse->setValidator(decimalValidator(0, std::numeric_limits<int>::max(), this));
    ui->m_Gain->setValidator(decimalValidator(0, std::numeric_limits<int>::max(), this));

    // onButtonClicked tells these buttons apart by object name, so renaming one in the form needs
    // the same change there.
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
             ui->m_pbSetRect, ui->m_pbSetParam, ui->m_pbOpen, ui->m_pbSetting, ui->m_pbTrigger, ui->toolButton})
        connect(button, &QAbstractButton::clicked, this, &QCamSettingDlg::onButtonClicked);
}

QCamSettingDlg::~QCamSettingDlg()
{
    // The view is also a child of ui->widget. Deleting it here detaches it from that parent, so
    // the base class does not delete it a second time, and the null pointer turns a later setImage
    // into a no-op.
    delete m_viewer;
    m_viewer = nullptr;
}

void QCamSettingDlg::setCoreCtrl(ICoreCtrl *core)
{
    m_core = core;
}

void QCamSettingDlg::setImage(QImage image)
{
    if (m_viewer)
        m_viewer->setImg(image);
}

void QCamSettingDlg::showCamInfo()
{
    // Both early returns come before any widget or m_serial is touched, so the page keeps showing,
    // and addressing, the previous camera.
    if (!m_core)
        return;
    const QStringList cameras = m_core->cameraList();
    if (cameras.isEmpty())
        return;
    // m_serial has to be set before the lookups below, which use it as their key.
    m_serial = ownedModuleText(cameras.first());
    ui->m_SerialNo->setText(m_serial);
    ui->m_ShowName->setText(ownedModuleText(m_core->cameraDisplayNames().value(m_serial)));

    CamInfo info;
    m_core->getCameraInfo(m_serial, &info);
    ui->m_ImgWidth->setText(QString::number(info.width));
    ui->m_ImgHeight->setText(QString::number(info.height));
    ui->m_Expouse->setText(QString::number(info.exposure));
    ui->m_Gain->setText(QString::number(info.gain));
    ui->lineEdit_3->setText(ownedModuleText(info.path));

    // The combo box index is the page's own numbering, separate from the module's kind codes,
    // hence the mapping. Only the virtual camera reads pictures from a folder, so only it shows
    // the path row.
    switch (info.kind) {
    case CamCodes::kVirtualCameraKind:
        ui->comboBox->setCurrentIndex(hxSettings::kVirtualCameraIndex);
        showPathWidgets(true);
        break;
    case CamCodes::kHikCameraKind:
        ui->comboBox->setCurrentIndex(hxSettings::kHikCameraIndex);
        showPathWidgets(false);
        break;
    case CamCodes::kBaumerCameraKind:
        ui->comboBox->setCurrentIndex(hxSettings::kBaumerCameraIndex);
        showPathWidgets(false);
        break;
    default:
        // Other makes are shown as the virtual camera; the path row stays as it was.
        ui->comboBox->setCurrentIndex(hxSettings::kVirtualCameraIndex);
        break;
    }
    // Two formats can be shown: anything other than 8-bit gray appears as RGB32.
    ui->m_Pixformat->setCurrentIndex(info.pixelFormat == CamCodes::kPixelFormatGray8 ? hxSettings::kGray8Index
                                                                                        : hxSettings::kRgb32Index);

    // The module's state overrides whatever m_cameraOpen held, so the open button offers the right
    // action after a refill.
    const bool running = info.state == CamCodes::kStateRunning;
    setCameraOpen(running);
    ui->m_pbTrigger->setEnabled(running);
}

void QCamSettingDlg::showPathWidgets(bool visible)
{
    ui->label_4->setVisible(visible);
    ui->lineEdit_3->setVisible(visible);
    ui->m_pbSetting->setVisible(visible);
}

void QCamSettingDlg::setEditable(bool editable)
{
    // Exposure, gain and their send button are not in this list, so they stay usable while the
    // camera runs; the image size and its button are locked.
    for (QWidget *widget : std::initializer_list<QWidget *>{ui->m_SerialNo, ui->m_ShowName, ui->comboBox,
                                                           ui->m_Pixformat, ui->toolButton, ui->comboBox_3,
                                                           ui->m_pbSetRect, ui->m_ImgWidth, ui->m_ImgHeight})
        widget->setEnabled(editable);
}

void QCamSettingDlg::onButtonClicked()
{
    // sender() is null when the slot is called directly rather than by a signal; the empty name
    // then matches no branch.
    const QString name = sender() ? sender()->objectName() : QString();
    if (name == QLatin1String("m_pbSetRect"))
        sendImageSize();
    else if (name == QLatin1String("m_pbSetParam"))
        sendExposureAndGain();
    else if (name == QLatin1String("m_pbOpen"))
        toggleCamera();
    else if (name == QLatin1String("m_pbTrigger") && m_core)
        m_core->triggerCameras(QStringList{m_serial});
    // m_pbSetting and toolButton have no action.
}

// An empty field, or a number outside the validator's range, gives no value instead of 0, so
// callers can tell a missing entry from a real zero, which exposure and gain allow.
std::optional<int> QCamSettingDlg::acceptedNumber(const QLineEdit *edit)
{
    if (!edit->hasAcceptableInput())
        return std::nullopt;
    bool isNumber = false;
    const int value = edit->text().toInt(&isNumber, 10);
    return isNumber ? std::optional<int>(value) : std::nullopt;
}

void QCamSettingDlg::sendImageSize()
{
    // The height goes to the module before the width.
    sendPair({ui->m_ImgHeight, &ICoreCtrl::setImageHeight}, {ui->m_ImgWidth, &ICoreCtrl::setImageWidth},
             tr("图像宽度和高度须为1-65535的整数。"));
}

void QCamSettingDlg::sendExposureAndGain()
{
    sendPair({ui->m_Expouse, &ICoreCtrl::setExposure}, {ui->m_Gain, &ICoreCtrl::setGain},
             tr("曝光和增益须为不小于0的整数。"));
}

void QCamSettingDlg::sendPair(const CameraValue &first, const CameraValue &second, const QString &refusal)
{
    // Both fields are read before either is sent, so one bad entry cannot leave the camera with
    // half of a new pair. With width 640 and an empty height, neither setter is called. The check
    // also precedes the module test, so the operator is warned even when no module is set.
    std::optional<int> firstValue = acceptedNumber(first.edit);
    std::optional<int> secondValue = acceptedNumber(second.edit);
    // A field the validator does not accept is never sent, not even as 0.
    if (!firstValue || !secondValue) {
        warn(refusal);
        return;
    }
    if (!m_core)
        return;
    (m_core->*first.setter)(m_serial, &*firstValue);
    (m_core->*second.setter)(m_serial, &*secondValue);
    // One save after both setters, so the stored configuration does not hold a new first value
    // beside an old second one.
    m_core->saveCameraConfig();
}

void QCamSettingDlg::toggleCamera()
{
    if (!m_core)
        return;
    // The choice follows the page's own flag, as last set by showCamInfo or by this method, and
    // does not query the module.
    if (m_cameraOpen) {
        m_core->closeCamera(m_serial);
        setCameraOpen(false);
    } else {
        // Opening comes before starting; the caption and field locks change after both calls.
        m_core->openCamera(m_serial);
        m_core->startCamera(m_serial);
        setCameraOpen(true);
    }
}

void QCamSettingDlg::setCameraOpen(bool open)
{
    // updateOpenButton reads the flag, so it is stored first.
    m_cameraOpen = open;
    updateOpenButton();
    setEditable(!open);
}

void QCamSettingDlg::updateOpenButton()
{
    ui->m_pbOpen->setText(m_cameraOpen ? tr("关闭") : tr("打开"));
}

void QCamSettingDlg::changeEvent(QEvent *event)
{
    // Retranslating rewrites the texts defined in the form, so captions chosen at run time have to
    // be set again afterwards.
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The form's caption is the closed one; the camera's state decides.
        updateOpenButton();
    }
    QWidget::changeEvent(event);
}

void QCamSettingDlg::warn(const QString &text)
{
    OperatorDialogs::instance().showMessage(this, IOperatorDialogs::MessageKind::Warning, tr("提示"), text);
}
