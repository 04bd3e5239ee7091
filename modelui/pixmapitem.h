#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>

// One thumbnail of the strip: the picture, scaled once to its place in the 120 x 90 frame, the
// name shown under it and reported on a click, and its zoom during the zoom-in animation.
class PixmapItem
{
public:
    // Keeps `picture` at its fitted size (see fittedRect); a null picture keeps none.
    PixmapItem(const QPixmap &picture, const QString &name);

    const QString &name() const;
    // The picture at its fitted size; null for a null picture or one that fits into no pixel.
    const QPixmap &pixmap() const;
    // Where the picture is drawn, relative to the frame's centre.
    QRect pictureRect() const;

    // 0.0 (invisible) to 1.0 (full size); 0.0 when made.
    double scale() const;
    // True when the zoom equals 1.0 exactly.
    bool finished() const;
    // Zoom + 0.1, at most 1.0: a new thumbnail reaches full size on its eleventh step.
    void grow();
    void reset();

    // The place, relative to the frame's centre, of a picture of `size` fitted into the frame
    // with its aspect ratio kept (sizes truncated): as wide as the frame and centred vertically
    // when it is at least as wide as 4:3, else as high as the frame and centred horizontally.
    // Empty for an empty size.
    static QRect fittedRect(QSize size);

private:
    QString m_name;
    double m_scale = 0.0;
    QRect m_pictureRect;
    QPixmap m_pixmap;
};
