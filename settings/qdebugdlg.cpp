/*
 * Turns button clicks and timer ticks into sgTriggerCam requests and displays the recognition
 * results handed to showResult. The page does not wait for a result after a trigger: requests
 * leave by signal and results arrive independently. The timer's active state is the only record of
 * a running simulation, and the button's caption is derived from it. Results are shown only after
 * setWheelCtrl has supplied the controller used to look up the model.
 */
#include "qdebugdlg.h"

#include "settingsconstants.h"
#include "ui_qdebugdlg.h"

#include "hxviewerconstants.h"
#include "iwheelctrl.h"
#include "iwheelmodel.h"
#include "resultrecords.h"

#include <QEvent>
#include <QIcon>

namespace {

// Format 'g' counts significant digits, not decimals, and drops trailing zeros, so 17.50 is shown
// as 17.5.
QString resultNumber(double value)
{
    return QString::number(value, 'g', hxSettings::kResultDigits);
}

// A camera picture fitted into the result square: its longer side becomes the square's side,
// the other follows the proportions, truncated toward zero.
QSize fittedSize(QSize picture)
{
    // A 1600 by 1200 picture has the ratio 4/3, so it gets the full side as width and three
    // quarters of it as height. Both dimensions must be above zero because each is used as a
    // divisor; showPicture ensures this by passing only the size of a non-null pixmap.
    const int side = hxSettings::kResultPictureSidePx;
    if (picture.width() >= picture.height())
        return QSize(side, static_cast<int>(side / (double(picture.width()) / picture.height())));
    return QSize(static_cast<int>(side / (double(picture.height()) / picture.width())), side);
}

} // namespace

// m_timer is both a member and a QObject child of the page. As a member it is destroyed before the
// QObject base, and it leaves the child list then, so it is not deleted twice.
QDebugDlg::QDebugDlg(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui_QDebugDlg>())
    , m_timer(this)
{
    ui->setupUi(this);
    setWindowIcon(QIcon(QLatin1String(hxViewer::kStationIcon)));
    connect(ui->Dhx_Next_button_2, &QPushButton::clicked, this, &QDebugDlg::onButtonClicked);
    connect(ui->Dhx_StartDetect_button, &QPushButton::clicked, this, &QDebugDlg::onButtonClicked);
    connect(&m_timer, &QTimer::timeout, this, &QDebugDlg::onTimeOut);
}

QDebugDlg::~QDebugDlg()
{
    if (m_timer.isActive())
        m_timer.stop();
}

void QDebugDlg::setWheelCtrl(IWheelCtrl *ctrl)
{
    m_wheelCtrl = ctrl;
}

void QDebugDlg::showResult(Result2Ui *result)
{
    if (!result || !m_wheelCtrl)
        return;
    // The lookup uses the name as delivered. It has to come before an empty name is replaced by
    // "NG" below, or the controller would be asked for a model called "NG".
    if (IWheelModel *model = m_wheelCtrl->model(result->modeName)) {
        ui->Dhx_diamer_label->setText(resultNumber(model->getDiameter()));
        ui->Dhx_height_label->setText(resultNumber(model->getHeight()));
        ui->Dhx_model_id_label->setText(model->getName());
        ui->Dhx_model_rota_label->setText(resultNumber(result->minDis));
    } else {
        // The minimum distance of an unrecognised wheel says nothing: the last one stays.
        ui->Dhx_diamer_label->setText(QStringLiteral("0"));
        ui->Dhx_height_label->setText(QStringLiteral("0"));
        ui->Dhx_model_id_label->clear();
    }
    if (result->modeName.isEmpty())
        result->modeName = QStringLiteral("NG");
    showPicture(*result);
}

void QDebugDlg::showPicture(const Result2Ui &result)
{
    // The result picture has priority and is stretched to the full square, ignoring its
    // proportions; the camera picture, used when there is no result picture, keeps them. With
    // neither, the label is cleared so that an earlier wheel's picture is not taken for this one.
    const int side = hxSettings::kResultPictureSidePx;
    if (!result.pixResult.isNull())
        ui->Dhx_Result_Img->setPixmap(result.pixResult.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    else if (!result.pixSource.isNull())
        ui->Dhx_Result_Img->setPixmap(result.pixSource.scaled(fittedSize(result.pixSource.size()), Qt::IgnoreAspectRatio,
                                                              Qt::FastTransformation));
    else
        ui->Dhx_Result_Img->setPixmap(QPixmap());
}

void QDebugDlg::onButtonClicked()
{
    const QString name = sender() ? sender()->objectName() : QString();
    if (name == QLatin1String("Dhx_Next_button_2"))
        emit sgTriggerCam();
    else if (name == QLatin1String("Dhx_StartDetect_button"))
        toggleSimulation();
}

void QDebugDlg::toggleSimulation()
{
    // Starting does not trigger at once: the first request comes one full interval later.
    if (m_timer.isActive())
        m_timer.stop();
    else
        m_timer.start(hxSettings::kSimulatedTriggerMs);
    // The caption is computed from the timer, so it is updated after the timer has been started or
    // stopped.
    updateSimulationButton();
}

void QDebugDlg::updateSimulationButton()
{
    ui->Dhx_StartDetect_button->setText(m_timer.isActive() ? tr("停止") : tr("开始模拟检测"));
}

void QDebugDlg::onTimeOut()
{
    emit sgTriggerCam();
}

void QDebugDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The value labels go back to their initial texts; the picture stays.
        ui->retranslateUi(this);
        // The form's caption is the idle one; a running simulation keeps offering to stop.
        updateSimulationButton();
    }
    QWidget::changeEvent(event);
}
