#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class ICoreCtrl;
class QLineEdit;
class RoiImgViewer;
class Ui_QCamSettingDlg;

// The camera settings page: shows the first camera of the core-control module (serial, name,
// kind, image size, pixel format, exposure, gain), sends a new size or a new exposure and gain
// followed by the module's save, opens and starts or closes the camera, triggers it once and
// shows the live frames in its own view. Keeps no settings and writes no file. GUI thread only.
class QCamSettingDlg : public QWidget
{
    Q_OBJECT

public:
    explicit QCamSettingDlg(QWidget *parent = nullptr);
    ~QCamSettingDlg() override;

    // The core-control module the page works on; not owned. Null: the page does nothing.
    void setCoreCtrl(ICoreCtrl *core);
    // Shows a frame in the page's view, without zooming or converting it.
    void setImage(QImage image);
    // Fills the page from the module's first camera, including its open or closed state. An
    // empty camera list leaves the page as it was.
    void showCamInfo();
    // Shows or hides the picture-folder row of a virtual camera.
    void showPathWidgets(bool visible);
    // Enables or disables the fields that may only change while the camera is closed.
    void setEditable(bool editable);

protected slots:
    // Dispatches the page's buttons on the sender's object name.
    void onButtonClicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    // A field of the page and the module's operation that takes its value.
    struct CameraValue
    {
        const QLineEdit *edit;
        bool (ICoreCtrl::*setter)(const QString &camera, int *value);
    };

    // The number in `edit` when its validator accepts it; none otherwise.
    static std::optional<int> acceptedNumber(const QLineEdit *edit);
    void sendImageSize();
    void sendExposureAndGain();
    // Sends both values, in this order, then the module's save; refuses both with `refusal`
    // when either field does not hold an accepted number.
    void sendPair(const CameraValue &first, const CameraValue &second, const QString &refusal);
    void toggleCamera();
    // The open button names the action it offers: "关闭" while the camera is open.
    void setCameraOpen(bool open);
    void updateOpenButton();
    void warn(const QString &text);

    std::unique_ptr<Ui_QCamSettingDlg> ui;
    ICoreCtrl *m_core = nullptr;
    RoiImgViewer *m_viewer = nullptr;
    QString m_serial;
    bool m_cameraOpen = false;
};
