#include "qworkitemdlg.h"

#include "ui_qworkitemui.h"

#include "hxviewerconstants.h"
#include "ioperatordialogs.h"
#include "operatordialogs.h"

#include <QEvent>
#include <QIcon>

QWorkItemDlg::QWorkItemDlg(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui_QWorkItemUI>())
{
    ui->setupUi(this);
    setWindowIcon(QIcon(QLatin1String(hxViewer::kStationIcon)));
    setWindowTitle(tr("工单信息设置"));
    // A close button and no help button in the title bar; still a dialog when given a parent.
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    connect(ui->m_OK, &QPushButton::clicked, this, &QWorkItemDlg::onOk);
    connect(ui->m_Cancle, &QPushButton::clicked, this, &QWorkItemDlg::close);
    m_item.use = true;
}

QWorkItemDlg::~QWorkItemDlg() = default;

void QWorkItemDlg::setNameList(const QStringList *names)
{
    m_names = names;
}

void QWorkItemDlg::setWorkItem(const WorkItem *item)
{
    if (!item)
        return;
    ui->lineEdit_key->setText(item->key);
    // The remark is shown and read back as plain text: a remark that looks like markup stays
    // exactly what the operator typed.
    ui->textEdit_about->setPlainText(item->about);
    m_item = *item;
}

WorkItem QWorkItemDlg::workItem() const
{
    return m_item;
}

void QWorkItemDlg::onOk()
{
    // Taken as entered: a name of blanks is a name.
    const QString name = ui->lineEdit_key->text();
    if (name.isEmpty()) {
        warn(tr("名称不能为空."));
        return;
    }
    if (m_names && name != m_item.key && m_names->contains(name)) {
        warn(tr("你输入的名称:%1 重复.").arg(name));
        return;
    }
    m_item.key = name;
    m_item.about = ui->textEdit_about->toPlainText();
    accept();
}

void QWorkItemDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}

void QWorkItemDlg::warn(const QString &text)
{
    OperatorDialogs::instance().showMessage(this, IOperatorDialogs::MessageKind::Warning, tr("警告"), text);
}
