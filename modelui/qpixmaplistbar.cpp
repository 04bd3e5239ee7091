/*
 * Combines a thumbnail view with a horizontal scroll bar and passes the calls on the strip to the
 * view. The view holds the items and reports how far it can scroll; the bar sends positions back
 * to it.
 */
#include "qpixmaplistbar.h"

#include "modeluiconstants.h"
#include "qpixmapview.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kSizeHintSide = 300;

} // namespace

QPixmapListBar::QPixmapListBar(QWidget *parent)
    : QFrame(parent)
    , m_layout(new QVBoxLayout(this))
    , m_scrollBar(new QScrollBar(Qt::Horizontal, this))
    , m_view(new QPixmapView(this))
{
    setMaximumHeight(hxModelUi::kStripBarMaxHeight);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_layout->addWidget(m_view);
    m_layout->addWidget(m_scrollBar);
    m_scrollBar->setRange(0, 0);
    m_scrollBar->hide();

    // View and bar drive each other without looping: the bar signals only a changed value, and the
    // view ignores an index it already has.
    connect(m_scrollBar, &QScrollBar::valueChanged, m_view, &QPixmapView::setCurrentIndex);
    connect(m_view, &QPixmapView::sig_setMaximum, this, &QPixmapListBar::setMaximum);
    connect(m_view, &QPixmapView::sig_setCurrentIndex, m_scrollBar, &QScrollBar::setValue);
    connect(m_view, &QPixmapView::sig_itemClicked, this, &QPixmapListBar::sig_itemClicked);
}

void QPixmapListBar::addPixmap(const QPixmap &picture, const QString &name)
{
    m_view->addItemBounded(picture, name);
}

void QPixmapListBar::addPixmapFile(const QString &path, const QString &name)
{
    addPixmap(QPixmap(path), name);
}

void QPixmapListBar::addName(const QString &name)
{
    addPixmap(QPixmap(), name);
}

void QPixmapListBar::appendPixmap(const QPixmap &picture, const QString &name)
{
    m_view->addItem(picture, name);
}

void QPixmapListBar::clear()
{
    m_view->clear();
}

void QPixmapListBar::removeFirst()
{
    m_view->removeFirst();
}

void QPixmapListBar::refresh()
{
    m_view->update();
}

QSize QPixmapListBar::sizeHint() const
{
    return QSize(kSizeHintSide, kSizeHintSide);
}

void QPixmapListBar::setMaximum(int max)
{
    m_scrollBar->setVisible(max != 0);
    // If 12 results are held and 10 fit, the range is 0 to 2. When the range shrinks, Qt moves the
    // bar's value inside it, and the resulting signal scrolls the view too.
    m_scrollBar->setRange(0, max);
}
