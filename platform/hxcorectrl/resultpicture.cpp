/*
 * Measures a ring in a mask and draws it onto a frame of another size. The two functions meet in
 * the shares: ringShares divides pixel distances by the mask's side, and resultPicture multiplies
 * them by the frame's width and height.
 */
#include "resultpicture.h"

#include "corectrlmoduleconstants.h"

#include <QPainter>
#include <QPen>

#include <cmath>

namespace {

// Pens grow with the picture so the marks read the same on every camera.
constexpr double kReferenceWidth = 1000.0;

} // namespace

bool ringShares(const cv::Mat &ringMask, double *inner, double *outer)
{
    if (ringMask.empty() || ringMask.type() != CV_8UC1)
        return false;
    const int row = ringMask.rows / 2;
    const int centre = ringMask.cols / 2;
    const uchar *pixels = ringMask.ptr<uchar>(row);
    int first = -1;
    int last = -1;
    // Only the half row right of the centre is read, and gaps between the first and last set pixel
    // do not matter. In a 200 x 200 mask set from x = 150 to 180, the shares are 50 / 200 = 0.25
    // and 80 / 200 = 0.4.
    for (int x = centre; x < ringMask.cols; ++x) {
        if (pixels[x] == 0)
            continue;
        if (first < 0)
            first = x;
        last = x;
    }
    if (first < 0)
        return false;
    const double side = ringMask.rows;
    *inner = (first - centre) / side;
    *outer = (last - centre) / side;
    return true;
}

QImage resultPicture(const QImage &frame, double innerShare, double outerShare, double angleDegrees)
{
    // A frame that is RGB32 already shares its pixels with this copy until the painter detaches
    // it, so `frame` stays unmarked.
    QImage picture = frame.convertToFormat(QImage::Format_RGB32);
    if (picture.isNull())
        return picture;
    const double scale = picture.width() / kReferenceWidth;
    const QPointF centre(picture.width() / 2.0, picture.height() / 2.0);
    // Full width and height, not halves, because the shares refer to the whole side: 0.25 on a
    // frame 800 wide gives a radius of 200.
    const QPointF radius(picture.width(), picture.height());
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 220, 0), CoreCtrlConstants::kRingPenWidth * scale));
    painter.setBrush(Qt::NoBrush);
    for (const double share : {innerShare, outerShare})
        painter.drawEllipse(centre, share * radius.x(), share * radius.y());
    if (std::isfinite(angleDegrees)) {
        const double radians = angleDegrees * M_PI / 180.0;
        // Screen rows grow downwards, so a counter-clockwise angle subtracts from y.
        const QPointF direction(std::cos(radians) * radius.x(), -std::sin(radians) * radius.y());
        painter.setPen(QPen(QColor(255, 40, 40), CoreCtrlConstants::kAngleMarkPenWidth * scale, Qt::SolidLine,
                            Qt::RoundCap));
        painter.drawLine(centre + innerShare * direction, centre + outerShare * direction);
    }
    painter.end();
    return picture;
}
