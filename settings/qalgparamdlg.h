#pragma once

#include "timednote.h"

#include <QString>
#include <QWidget>

#include <memory>

class Ui_QAlgParamDlg;

// The algorithm parameter page: six values of hxGlobalConfig's AlgPara record (the background
// circle search, image enhancement, the radius filter and the secondary circle location),
// written by the detection saver, and the detection background picture
// "user/background.png" of the application directory, shown and replaced through QShowImg.
// GUI thread only.
class QAlgParamDlg : public QWidget
{
    Q_OBJECT

public:
    explicit QAlgParamDlg(QWidget *parent = nullptr);
    ~QAlgParamDlg() override;

    // The detection background picture in the application directory.
    static QString backgroundPicturePath();

signals:
    // After every Apply.
    void sgParamChange();

public slots:
    // Dispatches the background, apply and exit buttons on the sender's object name.
    void onButtonClicked();
    // Lets the operator choose a picture and makes a copy of it the background picture, all or
    // nothing; reports the outcome. A background dialog that asked is shown the new picture.
    void onChangeBG();

protected:
    // Fills the widgets from the settings each time the page is shown.
    void showEvent(QShowEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void loadParam();
    // Stores the widgets and writes the settings file; false when the file was not written.
    bool saveParam();
    void apply();
    void showBackgroundPicture();
    void tell(bool failure, const QString &text);

    std::unique_ptr<Ui_QAlgParamDlg> ui;
    TimedNote m_note;
};
