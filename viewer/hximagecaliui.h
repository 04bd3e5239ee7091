#pragma once

#include "awesomeroiinfo.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <memory>

class AwesomeImgViewer;
class IOperatorDialogs;
class QImage;
class Ui_hxImageCaliUI;

// Calibration page: shows the standard picture with the two points "P1" and "P2", lets the
// operator unlock and drag them onto two marks, enter their real distance and the physical
// offsets, and stores points, distance, scale (millimetres per pixel) and offsets in the
// calibration fields of hxGlobalConfig (standparam.ini). Keeps its zoom in showImg.ini.
// GUI thread only.
class hxImageCaliUI : public QWidget
{
    Q_OBJECT

public:
    // `dialogs` asks the operator for files and shows messages; null gives the station's
    // modal dialogs.
    explicit hxImageCaliUI(QWidget *parent = nullptr, std::unique_ptr<IOperatorDialogs> dialogs = nullptr);
    ~hxImageCaliUI() override;

    // Euclidean distance of two picture points, in pixels.
    static double pointDistance(QPoint a, QPoint b);
    // The standard picture, "user/StandImage.png" in the application directory.
    static QString standardPicturePath();
    // The page's own settings file, "showImg.ini" in the application directory.
    static QString viewSettingsPath();

protected slots:
    // Dispatches the clicks of load, apply, exit and lock on the sender's object name.
    void onButtonClicked();
    // A point region was dragged: "P1" or "P2" takes the first point of `roiInfo`
    // (picture pixels, truncated toward zero) and the pixel distance follows.
    void onROIChange(AwesomeRoiInfo roiInfo, QString strID);
    // The operator clicked a picture pixel; the page does not use it.
    void onPixelClicked(QPoint point);
    // The operator zoomed: the scale is kept in showImg.ini for the next start.
    void onImageScale(double scale);
    // A locked point was dragged: shows the warning for one second.
    void onRoiLockIng(QString strName);

protected:
    // Fills the edits from the stored calibration and shows the standard picture with the
    // two points, locked.
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    // Puts a new region editor in the place of `placeholder` in its parent's layout and deletes
    // the placeholder; null when the placeholder has no parent widget or no layout holds it.
    static AwesomeImgViewer *createViewer(QWidget *placeholder);
    // Adds the point region `id` at the picture pixel `p`.
    void addCalibrationPoint(QPoint p, const QString &id);
    // Shows `picture` (null: nothing) with the two points at m_p1 and m_p2, labelled and locked.
    void showCalibrationPicture(const QImage &picture);
    // Locks or unlocks the points; the lock button offers the opposite action.
    void setPointsLocked(bool locked);
    void updateLockButton();
    void updatePixelDistance();
    // Asks for a picture, makes it the standard picture and shows it.
    void loadStandardPicture();
    // Checks the entered values, computes the scale and stores the calibration.
    void applyCalibration();
    void warn(const QString &text);

    std::unique_ptr<Ui_hxImageCaliUI> ui;
    AwesomeImgViewer *m_viewer = nullptr;
    int m_imgHeight = 0;
    int m_imgWidth = 0;
    QPoint m_p1;
    QPoint m_p2;
    int m_timerId = 0;
    bool m_locked = true;
    std::unique_ptr<IOperatorDialogs> m_dialogs;
};
