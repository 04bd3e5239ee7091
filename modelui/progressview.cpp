/*
 * Wraps one QProgressDialog that lives as long as this object and is only reset, shown, moved and
 * hidden between runs. Both constructors build it through createDialog(), which silences its own
 * timer and relays its cancel. A run then goes from show() through repeated setValue() calls to
 * the maximum or to close().
 */
#include "progressview.h"

#include "hxviewerconstants.h"
#include "ioperatordialogs.h"
#include "operatordialogs.h"

#include <QCoreApplication>
#include <QIcon>
#include <QProgressDialog>

#include <climits>

ProgressView::ProgressView(QWidget *parent)
{
    createDialog(parent);
    m_dialog->setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    m_dialog->setWindowIcon(QIcon(QString::fromLatin1(hxViewer::kStationIcon)));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setAttribute(Qt::WA_ShowModal);
}

ProgressView::ProgressView(const QString &title, const QString &label, int max, const QString &iconPath)
{
    createDialog(nullptr);
    m_dialog->setWindowFlags(Qt::Dialog);
    m_dialog->hide();
    show(title, label, max, iconPath);
}

ProgressView::~ProgressView()
{
    close();
    // When the parent has already deleted the dialog, the guarded pointer is null and this delete
    // does nothing.
    delete m_dialog;
}

void ProgressView::createDialog(QWidget *parent)
{
    m_dialog = new QProgressDialog(parent);
    // Qt 5 starts a timer in the constructor, and again in setValue(), that shows the dialog on
    // its own; this dialog is shown and hidden only on request.
    m_dialog->setMinimumDuration(INT_MAX);
    // Stops the timer that the constructor has already started.
    m_dialog->reset();
    connect(m_dialog, &QProgressDialog::canceled, this, &ProgressView::cancel);
}

void ProgressView::setCancelable(bool cancelable)
{
    m_cancelable = cancelable;
}

bool ProgressView::show(const QString &title, const QString &label, int max, const QString &iconPath)
{
    if (!m_dialog)
        return true;
    m_dialog->reset();
    m_dialog->setWindowTitle(title);
    m_dialog->setWindowIcon(QIcon(iconPath));
    m_dialog->setLabelText(label);
    m_dialog->setRange(0, max);
    // Decided anew for each run: a null button removes the one of an earlier run, and
    // setCancelButtonText() makes a new one when none is left.
    if (m_cancelable)
        m_dialog->setCancelButtonText(tr("取消"));
    else
        m_dialog->setCancelButton(nullptr);
    m_dialog->show();
    return true;
}

bool ProgressView::setValue(int value)
{
    // With the range 0 to 20, the value 20 resets and hides the dialog, so a later 7 is dropped
    // here until the next show().
    if (m_dialog && m_dialog->isVisible())
        m_dialog->setValue(value);
    // Runs with a hidden dialog too. Slots can run inside this call, the cancel relay among them,
    // so a calling loop must expect its state to have changed on return.
    QCoreApplication::processEvents();
    return true;
}

void ProgressView::setLabelText(const QString &text)
{
    if (m_dialog)
        m_dialog->setLabelText(text);
}

bool ProgressView::close()
{
    // hide(), not QWidget::close(): QProgressDialog reports every close event as a cancel.
    if (m_dialog && m_dialog->isVisible())
        m_dialog->hide();
    return true;
}

QStringList ProgressView::getOpenFileNames(const QString &title, const QString &nameFilter, const QString &dir)
{
    return OperatorDialogs::instance().openFileNames(nullptr, title, dir, nameFilter);
}
