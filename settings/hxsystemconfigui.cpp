#include "hxsystemconfigui.h"

#include "hxsettingslog.h"
#include "languagesetting.h"
#include "settingsconstants.h"
#include "ui_hxsystemconfigui.h"

#include "hxglobalconfig.h"
#include "ioperatordialogs.h"
#include "operatordialogs.h"

#include <QEvent>
#include <QTimerEvent>

hxSystemConfigUI::hxSystemConfigUI(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui_hxSystemConfigUI>())
    , m_note(*this, hxSettings::kApplyNoteMs)
{
    ui->setupUi(this);
    m_note.setLabel(ui->m_label_SaveInfo);
    for (QPushButton *button : {ui->m_pbApply, ui->m_pbExit, ui->m_pbSetPath})
        connect(button, &QPushButton::clicked, this, &hxSystemConfigUI::onButtonClicked);
    // The shown names follow the translation; the key stored is the item's data.
    ui->comboBox->clear();
    ui->comboBox->addItem(tr("Chinese"), QLatin1String(hxSettings::kChineseLanguage));
    ui->comboBox->addItem(tr("English"), QLatin1String(hxSettings::kEnglishLanguage));
}

hxSystemConfigUI::~hxSystemConfigUI() = default;

bool hxSystemConfigUI::storeLanguage(const QString &language)
{
    QString settingsFile;
    if (!LanguageSetting::write(language, &settingsFile)) {
        qCWarning(hxSettingsLog) << "hxSystemConfigUI: language not saved to" << settingsFile;
        return false;
    }
    return true;
}

void hxSystemConfigUI::showEvent(QShowEvent *event)
{
    fillFromSettings();
    QWidget::showEvent(event);
}

void hxSystemConfigUI::fillFromSettings()
{
    ui->m_label_SaveInfo->hide();
    const hxGlobalConfig *config = hxsingleton<hxGlobalConfig>::instance();
    ui->checkBox_saveNGCutImg->setChecked(config->saveCutNGImg);
    ui->checkBox_saveOKCutImg->setChecked(config->saveCutOKImg);
    ui->checkBox_saveNGSrcImg->setChecked(config->saveSrcNGImg);
    ui->checkBox_saveOKSrcImg->setChecked(config->saveSrcOKImg);
    ui->checkBox_saveValue_NGSrcImg->setChecked(config->saveSrcNGImg_value);
    ui->checkBox_saveValue_OKSrcImg->setChecked(config->saveSrcOKImg_value);
    ui->lineEdit_3->setText(QString::number(config->tcpServerPort));
    ui->checkBox_runBackRunning->setChecked(config->runBackRnning);
    ui->checkBox_runBackClosing->setChecked(config->runBackClosing);
    ui->lineEdit_4->setText(config->systitle);
    ui->lineEdit->setText(config->SaveImgPath);
    // An unknown stored key leaves the box on its current item.
    const int language = ui->comboBox->findData(LanguageSetting::read());
    if (language >= 0)
        ui->comboBox->setCurrentIndex(language);
}

void hxSystemConfigUI::timerEvent(QTimerEvent *event)
{
    if (!m_note.handleTimer(event))
        QWidget::timerEvent(event);
}

void hxSystemConfigUI::changeEvent(QEvent *event)
{
    // The language items keep the names they were given at construction.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

void hxSystemConfigUI::onButtonClicked()
{
    const QString name = sender() ? sender()->objectName() : QString();
    if (name == QLatin1String("m_pbApply"))
        apply();
    else if (name == QLatin1String("m_pbExit"))
        close();
    else if (name == QLatin1String("m_pbSetPath"))
        choosePictureFolder();
}

void hxSystemConfigUI::apply()
{
    bool isNumber = false;
    const int port = ui->lineEdit_3->text().trimmed().toInt(&isNumber, 10);
    if (!isNumber || port < hxSettings::kMinTcpPort || port > hxSettings::kMaxTcpPort) {
        warn(tr("端口范围为1-65535"));
        return;
    }

    hxGlobalConfig *config = hxsingleton<hxGlobalConfig>::instance();
    config->saveCutNGImg = ui->checkBox_saveNGCutImg->isChecked();
    config->saveCutOKImg = ui->checkBox_saveOKCutImg->isChecked();
    config->saveSrcNGImg = ui->checkBox_saveNGSrcImg->isChecked();
    config->saveSrcOKImg = ui->checkBox_saveOKSrcImg->isChecked();
    config->saveSrcNGImg_value = ui->checkBox_saveValue_NGSrcImg->isChecked();
    config->saveSrcOKImg_value = ui->checkBox_saveValue_OKSrcImg->isChecked();
    config->SaveImgPath = ui->lineEdit->text();
    config->tcpServerPort = port;
    config->runBackRnning = ui->checkBox_runBackRunning->isChecked();
    config->runBackClosing = ui->checkBox_runBackClosing->isChecked();
    config->systitle = ui->lineEdit_4->text();
    const bool settingsSaved = config->saveSystemConfig();

    const QString language = ui->comboBox->currentData().toString();
    const bool languageSaved = storeLanguage(language);
    emit sgLanguageChange(language);

    // The values are in use either way; the note would claim they were kept as well.
    if (settingsSaved && languageSaved)
        m_note.show();
    else
        warn(tr("系统参数已生效，但保存失败，重启后将恢复原值。"));
    emit sgUpdateInfo();
}

void hxSystemConfigUI::choosePictureFolder()
{
    const QString folder = OperatorDialogs::instance().existingDirectory(this, tr("选择文件夹"), QString());
    if (!folder.isEmpty())
        ui->lineEdit->setText(folder);
}

void hxSystemConfigUI::warn(const QString &text)
{
    OperatorDialogs::instance().showMessage(this, IOperatorDialogs::MessageKind::Warning, tr("提示"), text);
}
