#include "qalgparamdlg.h"

#include "hxsettingslog.h"
#include "settingsconstants.h"
#include "ui_qalgparamdlg.h"

#include "hxapppaths.h"
#include "hxfileutils.h"
#include "hxglobalconfig.h"
#include "hxviewerconstants.h"
#include "ioperatordialogs.h"
#include "operatordialogs.h"
#include "qshowimg.h"

#include <QEvent>
#include <QIcon>
#include <QTimerEvent>

QAlgParamDlg::QAlgParamDlg(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui_QAlgParamDlg>())
    , m_note(*this, hxSettings::kApplyNoteMs)
{
    ui->setupUi(this);
    for (QPushButton *button : {ui->m_pbShowBackImage, ui->m_pbApply, ui->m_pbExit})
        connect(button, &QPushButton::clicked, this, &QAlgParamDlg::onButtonClicked);
    m_note.setLabel(ui->label);
}

QAlgParamDlg::~QAlgParamDlg() = default;

QString QAlgParamDlg::backgroundPicturePath()
{
    return hxAppPaths::path(QLatin1String(hxSettings::kBackgroundPicture));
}

void QAlgParamDlg::showEvent(QShowEvent *event)
{
    loadParam();
    QWidget::showEvent(event);
}

void QAlgParamDlg::loadParam()
{
    const AlgPara &para = hxsingleton<hxGlobalConfig>::instance()->algPara;
    ui->checkBox->setChecked(para.useBackground != 0);
    ui->checkBox_equal->setChecked(para.bEqual);
    // The spin boxes clamp stored values to their ranges; Apply then keeps the shown value.
    ui->spinBox_filterSize->setValue(para.filterSize);
    ui->spinBox_circle_ACThres->setValue(para.circle_acthres);
    ui->spinBox_circle_EdgeWidth->setValue(para.circle_edgewidth);
    // A polarity other than 0 or 1 leaves the box without a current item.
    ui->comboBox_transform->setCurrentIndex(para.circle_polarity);
}

bool QAlgParamDlg::saveParam()
{
    hxGlobalConfig *config = hxsingleton<hxGlobalConfig>::instance();
    AlgPara &para = config->algPara;
    para.useBackground = ui->checkBox->isChecked() ? 1 : 0;
    para.bEqual = ui->checkBox_equal->isChecked();
    para.filterSize = ui->spinBox_filterSize->value();
    para.circle_acthres = ui->spinBox_circle_ACThres->value();
    para.circle_edgewidth = ui->spinBox_circle_EdgeWidth->value();
    para.circle_polarity = ui->comboBox_transform->currentIndex();
    return config->saveDetectConfig();
}

void QAlgParamDlg::timerEvent(QTimerEvent *event)
{
    if (!m_note.handleTimer(event))
        QWidget::timerEvent(event);
}

void QAlgParamDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

void QAlgParamDlg::onButtonClicked()
{
    const QString name = sender() ? sender()->objectName() : QString();
    if (name == QLatin1String("m_pbShowBackImage"))
        showBackgroundPicture();
    else if (name == QLatin1String("m_pbApply"))
        apply();
    else if (name == QLatin1String("m_pbExit"))
        close();
}

void QAlgParamDlg::apply()
{
    // The values take effect with the next picture either way; the note is kept for a save.
    if (saveParam())
        m_note.show();
    else
        tell(true, tr("参数已生效，但保存失败，重启后将恢复原值。"));
    emit sgParamChange();
}

void QAlgParamDlg::showBackgroundPicture()
{
    QShowImg dialog(this);
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAttribute(Qt::WA_ShowModal, true);
    dialog.setWindowIcon(QIcon(QLatin1String(hxViewer::kStationIcon)));
    connect(&dialog, &QShowImg::sgChangeImg, this, &QAlgParamDlg::onChangeBG);
    dialog.setPicPath(backgroundPicturePath());
    OperatorDialogs::instance().runDialog(dialog);
}

void QAlgParamDlg::onChangeBG()
{
    const QStringList chosen = OperatorDialogs::instance().openFileNames(
        this, tr("请选择您的背景图"), QString(), QStringLiteral("Picture(*.bmp *.jpg *.png)"));
    if (chosen.isEmpty())
        return;
    // Only the first of several chosen files is used; the copy keeps its bytes whatever the
    // format, as the readers go by the contents.
    const QString source = chosen.first();
    const QString target = backgroundPicturePath();
    QString error;
    if (!isSameFile(source, target) && !replaceFileWithCopy(source, target, &error)) {
        qCWarning(hxSettingsLog).noquote() << "QAlgParamDlg: background picture not replaced:" << error;
        tell(true, tr("背景图更新失败，原背景图保持不变。"));
        return;
    }
    if (auto *dialog = qobject_cast<QShowImg *>(sender()))
        dialog->setPicPath(target);
    tell(false, tr("背景图更新完成，请重启本软件."));
}

void QAlgParamDlg::tell(bool failure, const QString &text)
{
    OperatorDialogs::instance().showMessage(
        this, failure ? IOperatorDialogs::MessageKind::Warning : IOperatorDialogs::MessageKind::Information,
        tr("提示"), text);
}
