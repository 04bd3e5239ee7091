#pragma once

#include "awesomeroistyle.h"
#include "hximgviewer.h"
#include "widgettestkit.h"

#include <QGraphicsItem>
#include <QGraphicsPixmapItem>
#include <QImage>
#include <QWidget>

// A shown image view at scale 1 with a 600 x 400 picture, a region style and view input.
// Regions are made children of the picture item, whose coordinates have their origin at the
// picture's centre (-300..300 x -200..200), as the region editor places them.
class RoiTestScene : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        ASSERT_TRUE(showWidget(view, QSize(800, 600)));
        QImage picture(600, 400, QImage::Format_RGB32);
        picture.fill(pictureColour());
        ASSERT_NE(view.setImg(picture), nullptr);
    }

    QGraphicsPixmapItem *picture() const { return view.pixmapItem(); }

    // Scene point of the item point `itemPoint` of `item`.
    static QPointF sceneAt(const QGraphicsItem &item, QPointF itemPoint) { return item.mapToScene(itemPoint); }

    // The view as it shows now (its viewport painted into a picture).
    QImage shown() { return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // True when `picture` (from shown()) has a pixel of `colour` (8 bits per channel) within
    // `radius` view pixels of the scene point `scenePos`; with `differs`, a pixel of any other
    // colour instead.
    bool showsNear(const QImage &picture, QPointF scenePos, const QColor &colour, int radius = 1,
                   bool differs = false) const
    {
        const QPoint centre = input.viewportPos(scenePos).toPoint();
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const QPoint p = centre + QPoint(dx, dy);
                if (picture.rect().contains(p) && ((qRgb(qRed(picture.pixel(p)), qGreen(picture.pixel(p)),
                                                         qBlue(picture.pixel(p)))
                                                    == qRgb(colour.red(), colour.green(), colour.blue()))
                                                   != differs))
                    return true;
            }
        }
        return false;
    }
    // The colour the picture item shows where nothing covers it.
    static QColor pictureColour() { return QColor(Qt::darkGray); }

    // Declared first: the regions point to it until the view's scene deletes them.
    AwesomeRoiStyle style;
    hxImgViewer view;
    ViewInput input{view};
};
