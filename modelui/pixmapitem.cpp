/*
 * Fits a picture into the strip's frame once, at construction, then steps a zoom factor for the
 * animation. grow and reset change only that factor; the scaled pixmap and its rectangle stay
 * fixed.
 */
#include "pixmapitem.h"

#include "modeluiconstants.h"

using namespace hxModelUi;

PixmapItem::PixmapItem(const QPixmap &picture, const QString &name)
    : m_name(name)
    , m_pictureRect(fittedRect(picture.size()))
{
    // Scaled once here, so a thumbnail costs its fitted size however large the picture was.
    if (!picture.isNull() && !m_pictureRect.isEmpty())
        m_pixmap = picture.scaled(m_pictureRect.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

const QString &PixmapItem::name() const
{
    return m_name;
}

const QPixmap &PixmapItem::pixmap() const
{
    return m_pixmap;
}

QRect PixmapItem::pictureRect() const
{
    return m_pictureRect;
}

double PixmapItem::scale() const
{
    return m_scale;
}

bool PixmapItem::finished() const
{
    return m_scale == 1.0;
}

void PixmapItem::grow()
{
    m_scale += kStripGrowthStep;
    // Ten additions of 0.1 give slightly less than 1.0 in a double, so the eleventh overshoots and
    // is cut to exactly 1.0, the value finished() compares with.
    if (m_scale > 1.0)
        m_scale = 1.0;
}

void PixmapItem::reset()
{
    m_scale = 0.0;
}

QRect PixmapItem::fittedRect(QSize size)
{
    if (size.isEmpty())
        return QRect();
    const int left = -kStripFrameWidth / 2;
    const int top = -kStripFrameHeight / 2;
    const double aspect = double(size.width()) / double(size.height());
    // A 400 x 200 picture becomes 120 x 60 at (-60, -30), and a 100 x 200 one 45 x 90 at (-23,
    // -45). At 1000 x 1 the height truncates to 0, so the constructor keeps no pixmap.
    const int heightAtFullWidth = int(kStripFrameWidth / aspect);
    if (heightAtFullWidth <= kStripFrameHeight)
        return QRect(left, top + (kStripFrameHeight - heightAtFullWidth) / 2, kStripFrameWidth, heightAtFullWidth);
    const int widthAtFullHeight = int(kStripFrameHeight * aspect);
    return QRect(left + (kStripFrameWidth - widthAtFullHeight) / 2, top, widthAtFullHeight, kStripFrameHeight);
}
