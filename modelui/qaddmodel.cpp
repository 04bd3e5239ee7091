/*
 * Collects and checks the entries for a new model. The caller clears the fields and hands in the
 * taken names before it runs the dialog. The add button leads to SlotAccept(), which looks for
 * empty fields first and judges the name second, and accepts only when both tests pass. values()
 * reads the widgets themselves, so the dialog must still exist when the caller fetches the result.
 */
#include "qaddmodel.h"

#include "ui_qaddmodel.h"

#include "hxviewerconstants.h"
#include "ioperatordialogs.h"
#include "newmodelname.h"
#include "operatordialogs.h"
#include "operatorquestion.h"
#include "wholenumbervalidator.h"

#include <QEvent>
#include <QIcon>

namespace {

// Keys of the map that values() returns. QModelMgrDlg::onAddModel() looks them up by the same
// spelling; a key that differs would read as 0 or as an empty text without any error.
const char kHubId[] = "hubID";
const char kDiameter[] = "diameter";
const char kHeight[] = "height";
const char kRotate[] = "rotate";

} // namespace

QAddModel::QAddModel(QWidget *parent)
    : QDialog(parent)
    , m_form(std::make_unique<Ui::QAddModel>())
{
    m_form->setupUi(this);
    setWindowIcon(QIcon(QString::fromLatin1(hxViewer::kStationIcon)));
    // The caller sets the dialog type again before it runs the dialog.
    setWindowFlags(Qt::WindowCloseButtonHint);
    connect(m_form->kz_model_add_button, &QPushButton::clicked, this, &QAddModel::SlotAccept);
    connect(m_form->kz_cancel, &QPushButton::clicked, this, &QAddModel::SlotCancel);
    // The validators restrict typing but do not stop a button click while a field is empty, so
    // SlotAccept() tests for that itself.
    m_form->lineEdit_rota->setValidator(new WholeNumberValidator(this));
    m_form->kz_model_edit_diameter->setValidator(new WholeNumberValidator(this));
    m_form->kz_model_edit_ply->setValidator(new WholeNumberValidator(this));
}

QAddModel::~QAddModel() = default;

void QAddModel::clearFields()
{
    m_form->kz_model_edit->clear();
    m_form->kz_model_edit_diameter->clear();
    m_form->kz_model_edit_ply->clear();
}

void QAddModel::setModelNames(const QStringList &names)
{
    m_modelNames = names;
}

QVariantMap QAddModel::values() const
{
    return {{QLatin1String(kHubId), m_form->kz_model_edit->text()},
            {QLatin1String(kDiameter), m_form->kz_model_edit_diameter->text().toDouble()},
            {QLatin1String(kHeight), m_form->kz_model_edit_ply->text().toDouble()},
            {QLatin1String(kRotate), m_form->lineEdit_rota->text().toDouble()}};
}

void QAddModel::SlotAccept()
{
    // The rotation count is left out on purpose of this test: empty, it is read as 0. The texts
    // are not trimmed, so a hub ID made of blanks passes here and goes on to the name check.
    const bool incomplete = m_form->kz_model_edit->text().isEmpty() || m_form->kz_model_edit_diameter->text().isEmpty()
                            || m_form->kz_model_edit_ply->text().isEmpty();
    if (incomplete) {
        // Whichever button closes the box, the dialog stays open.
        IOperatorDialogs::Question question;
        question.title = tr("提醒");
        question.text = tr("信息不能为空！");
        question.withCancel = true;
        question.okText = tr("&Yes");
        question.cancelText = tr("&No");
        OperatorDialogs::instance().ask(this, question);
        return;
    }
    // An empty refusal means that the name may be used; otherwise it is the text shown to the
    // operator.
    const QString refusal = NewModelName::refusal(m_form->kz_model_edit->text(), m_modelNames);
    if (!refusal.isEmpty()) {
        askOperator(this, QMessageBox::Information, tr("提示"), refusal, false);
        return;
    }
    accept();
}

void QAddModel::SlotCancel()
{
    reject();
}

void QAddModel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_form->retranslateUi(this);
}
