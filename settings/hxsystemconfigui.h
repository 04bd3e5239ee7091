#pragma once

#include "timednote.h"

#include <QString>
#include <QWidget>

#include <memory>

class Ui_hxSystemConfigUI;

// The system settings page: the message server's port, the main window's title and tray
// behaviour, which pictures of each result are saved and where, and the interface language.
// Keeps no settings of its own: they live in hxGlobalConfig (written by its system saver)
// and, for the language, in "plendrist.ini" of the application directory. GUI thread only.
class hxSystemConfigUI : public QWidget
{
    Q_OBJECT

public:
    explicit hxSystemConfigUI(QWidget *parent = nullptr);
    ~hxSystemConfigUI() override;

signals:
    // After every accepted Apply, with the language key that was stored.
    void sgLanguageChange(QString language);
    // After every accepted Apply, once everything is stored.
    void sgUpdateInfo();

protected slots:
    // Dispatches apply, exit and the folder picker on the sender's object name.
    void onButtonClicked();

protected:
    // Fills the widgets from the settings each time the page is shown.
    void showEvent(QShowEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fillFromSettings();
    // Stores the widgets; a port outside 1-65535 stores nothing and keeps the page as it is.
    void apply();
    void choosePictureFolder();
    static bool storeLanguage(const QString &language);
    void warn(const QString &text);

    std::unique_ptr<Ui_hxSystemConfigUI> ui;
    TimedNote m_note;
};
