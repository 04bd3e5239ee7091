#pragma once

#include <QDateTime>
#include <QHash>
#include <QPixmap>
#include <QSize>
#include <QString>

// Pictures scaled once to one thumbnail size and kept by absolute path. A kept thumbnail is
// used again while its file keeps its size and modification time: training and renames
// rewrite display pictures under the same name, and those are read again. So a list of
// hundreds of thumbnails is redrawn without reading and scaling every picture each time.
// GUI thread only (pixmaps).
class ThumbnailCache
{
public:
    // Thumbnails of `size` pixels, scaled ignoring the aspect ratio.
    explicit ThumbnailCache(QSize size);

    // The thumbnail of the picture file at `path` (a resource path works as well); the
    // thumbnail of `fallback` when the file is missing or does not load (null when neither
    // loads).
    QPixmap thumbnail(const QString &path, const QString &fallback);
    // The thumbnail of `path` only; null when it does not load.
    QPixmap thumbnail(const QString &path);

    // The number of files read and scaled so far.
    int loads() const;

private:
    struct Entry
    {
        qint64 bytes = -1;
        QDateTime modified;
        // Null when the file did not load; kept, so a broken file is not read again.
        QPixmap thumbnail;
    };

    QSize m_size;
    QHash<QString, Entry> m_entries;
    int m_loads = 0;
};
