#pragma once

#include <QFrame>
#include <QPixmap>
#include <QString>

class QPixmapView;
class QScrollBar;
class QVBoxLayout;

// The history strip of the main window: the thumbnails of the latest recognition results, newest
// on the right (QPixmapView), above a horizontal scroll bar that shows only while more results
// are kept than fit. GUI thread only.
class QPixmapListBar : public QFrame
{
    Q_OBJECT

public:
    explicit QPixmapListBar(QWidget *parent = nullptr);

    // Adds a result's thumbnail under its model name, dropping the oldest beyond the strip's
    // capacity.
    void addPixmap(const QPixmap &picture, const QString &name);
    // The same with the picture of a file (loaded by QPixmap; one that does not load shows the
    // name only), and with a name only.
    void addPixmapFile(const QString &path, const QString &name);
    void addName(const QString &name);
    // Adds a thumbnail without dropping any.
    void appendPixmap(const QPixmap &picture, const QString &name);
    void clear();
    void removeFirst();
    // Paints the thumbnails again.
    void refresh();

    QSize sizeHint() const override;

public slots:
    // Shows the scroll bar with the range 0 to `max`, or hides it for 0.
    void setMaximum(int max);

signals:
    // A thumbnail was clicked.
    void sig_itemClicked(QString str);
    // Kept for the users of the strip; never emitted.
    void sig_setCurrentIndex(int currIndex);

private:
    QVBoxLayout *m_layout;
    QScrollBar *m_scrollBar;
    QPixmapView *m_view;
};
