#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QProgressDialog;
class QWidget;

// The progress dialog of the model manager's long jobs (loading template pictures, training):
// fixes its window style, icon, modality and cancel button, shows and hides it only when told
// to, and relays the operator's cancel as its own signal. Also the window's picture-file picker.
// GUI thread only: worker threads send requests that the window hands on.
class ProgressView : public QObject
{
    Q_OBJECT

public:
    // The form for training: an application-modal dialog over `parent` with a close button and
    // the station's icon, hidden until show().
    explicit ProgressView(QWidget *parent);
    // The form for loading pictures: a dialog without parent, not modal and not cancelable,
    // already shown with these arguments as show() takes them.
    ProgressView(const QString &title, const QString &label, int max, const QString &iconPath);
    // Closes the dialog (without reporting a cancel) and deletes it.
    ~ProgressView() override;

    // Whether the next show() gives the dialog a cancel button ("取消").
    void setCancelable(bool cancelable);
    // Starts a new run: title, icon (a file or resource path), label and the range 0 to max, an
    // empty bar, and the cancel button when cancelable; shows the dialog. True.
    bool show(const QString &title, const QString &label, int max, const QString &iconPath);
    // Moves the bar of the shown dialog to `value`, then lets the GUI thread process its pending
    // events so a loop on it keeps the screen alive. A value outside the range is ignored; the
    // maximum hides the dialog; a value that comes while the dialog is hidden (a late request
    // after a close or cancel) is dropped, so it never shows the dialog again. True.
    bool setValue(int value);
    void setLabelText(const QString &text);
    // Hides the dialog when it is shown; this is no cancel. True.
    bool close();

    // Asks the operator for several existing files through the process's operator dialogs,
    // without parent: the chosen paths, or an empty list when the operator cancels.
    static QStringList getOpenFileNames(const QString &title, const QString &nameFilter, const QString &dir);

signals:
    // The operator cancelled: the cancel button, Escape or the dialog's close button.
    void cancel();

private:
    void createDialog(QWidget *parent);

    // Guarded: the training form's dialog is a child of its parent and may go with it first.
    QPointer<QProgressDialog> m_dialog;
    bool m_cancelable = false;
};
