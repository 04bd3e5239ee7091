#pragma once

#include <QTimer>
#include <QWidget>

#include <memory>

class IWheelCtrl;
class Ui_QDebugDlg;
struct Result2Ui;

// The debug page: asks for one camera trigger or runs a simulated detection that asks for one
// every 2000 ms, and shows the latest recognition result (its picture, model, minimum distance
// and the model's diameter and thickness). GUI thread only.
class QDebugDlg : public QWidget
{
    Q_OBJECT

public:
    explicit QDebugDlg(QWidget *parent = nullptr);
    // Stops a running simulated detection.
    ~QDebugDlg() override;

    // The data controller whose library names the models; not owned.
    void setWheelCtrl(IWheelCtrl *ctrl);
    // Shows `result`, which stays the caller's; null, or no controller yet, changes nothing.
    // An empty model name becomes "NG" in the caller's record, so the later steps of this
    // result see "NG".
    void showResult(Result2Ui *result);

signals:
    // Asks for one trigger of the cameras.
    void sgTriggerCam();

protected slots:
    // Dispatches the two buttons on the sender's object name.
    void onButtonClicked();
    // One step of the simulated detection.
    void onTimeOut();

protected:
    void changeEvent(QEvent *event) override;

private:
    void toggleSimulation();
    void updateSimulationButton();
    void showPicture(const Result2Ui &result);

    std::unique_ptr<Ui_QDebugDlg> ui;
    QTimer m_timer; // a child of the page, so it is found among its children
    IWheelCtrl *m_wheelCtrl = nullptr;
};
