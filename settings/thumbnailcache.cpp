/*
 * Finds a picture by its absolute path and returns the kept scaled copy while the file's size and
 * modification time still match. Otherwise it loads, scales and stores the picture again, failed
 * loads included.
 */
#include "thumbnailcache.h"

#include <QFileInfo>

ThumbnailCache::ThumbnailCache(QSize size)
    : m_size(size)
{
}

QPixmap ThumbnailCache::thumbnail(const QString &path, const QString &fallback)
{
    const QPixmap picture = thumbnail(path);
    return picture.isNull() ? thumbnail(fallback) : picture;
}

QPixmap ThumbnailCache::thumbnail(const QString &path)
{
    if (path.isEmpty())
        return QPixmap();
    const QFileInfo file(path);
    const QString key = file.absoluteFilePath();
    // A missing file counts as -1 bytes, which no real file has, so a file created later, even an
    // empty one, is read.
    const qint64 bytes = file.exists() ? file.size() : -1;
    const QDateTime modified = file.lastModified();
    auto kept = m_entries.constFind(key);
    if (kept != m_entries.constEnd() && kept->bytes == bytes && kept->modified == modified)
        return kept->thumbnail;

    Entry entry;
    entry.bytes = bytes;
    entry.modified = modified;
    const QPixmap picture(key);
    ++m_loads;
    if (!picture.isNull())
        entry.thumbnail = picture.scaled(m_size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_entries.insert(key, entry);
    return entry.thumbnail;
}

int ThumbnailCache::loads() const
{
    return m_loads;
}
