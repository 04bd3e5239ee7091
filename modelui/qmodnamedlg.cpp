/*
 * Asks for a model's new name and closes as accepted only when the typed name passes the check.
 * The caller supplies the thumbnail, the old name and the existing names before running the
 * dialog, then reads newName(). OK goes through onAccess(), which tests the name against the
 * supplied list, while Cancel rejects without a test.
 */
#include "qmodnamedlg.h"

#include "ui_qmodnamedlg.h"

#include "hxviewerconstants.h"
#include "newmodelname.h"
#include "operatorquestion.h"

#include <QEvent>
#include <QIcon>
#include <QPixmap>

namespace {

const char kMissingThumbnail[] = ":/image/none.jpg";
constexpr int kThumbnailSide = 200;

} // namespace

QModNamedlg::QModNamedlg(QWidget *parent)
    : QDialog(parent)
    , m_form(std::make_unique<Ui::QModNamedlg>())
{
    m_form->setupUi(this);
    // The caller sets the dialog type again before it runs the dialog.
    setWindowFlags(Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QString::fromLatin1(hxViewer::kStationIcon)));
    connect(m_form->m_pbOK, &QPushButton::clicked, this, &QModNamedlg::onAccess);
    connect(m_form->m_pbCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QModNamedlg::~QModNamedlg() = default;

void QModNamedlg::setThumbnail(QString path)
{
    QPixmap picture(path);
    if (picture.isNull())
        picture.load(QString::fromLatin1(kMissingThumbnail));
    // Both sides are forced to 200, so a 400 x 200 picture is halved in width only.
    m_form->label_Pic->setPixmap(
        picture.scaled(kThumbnailSide, kThumbnailSide, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void QModNamedlg::setOldName(QString name)
{
    m_form->lineEdit->setText(name);
}

void QModNamedlg::setModelNames(QStringList names)
{
    m_modelNames = names;
}

QString QModNamedlg::newName() const
{
    return m_form->lineEdit_2->text();
}

bool QModNamedlg::showMsgBox(QWidget *parent, QMessageBox::Icon icon, QString title, QString text, int withCancel)
{
    // Only the value 1 adds the Cancel button; any other number counts as no.
    return askOperator(parent, icon, title, text, withCancel == 1);
}

void QModNamedlg::onAccess()
{
    const QString name = newName();
    if (name.isEmpty()) {
        showMsgBox(this, QMessageBox::Information, tr("提示"), tr("新型号名不能为空！"), 0);
        return;
    }
    // An empty refusal means that the name is accepted; otherwise the text is the reason shown to
    // the operator.
    const QString refusal = NewModelName::refusal(name, m_modelNames);
    if (!refusal.isEmpty()) {
        showMsgBox(this, QMessageBox::Information, tr("提示"), refusal, 0);
        return;
    }
    accept();
}

void QModNamedlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_form->retranslateUi(this);
    QDialog::changeEvent(event);
}
