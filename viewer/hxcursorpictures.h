#pragma once

#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QString>

// Keeps cursor pictures for the life of the application: each resource is loaded on first use
// and handed out as a shared copy afterwards. The pictures are released when the application
// object is destroyed (no pixmap outlives it); a later application object starts afresh.
// Needs a QGuiApplication, as every pixmap does. GUI thread only.
class hxCursorPictures
{
public:
    // The picture of the resource `path`; a null pixmap (not cached, logged once per path)
    // when the resource is missing.
    static QPixmap picture(const QString &path);

private:
    hxCursorPictures() = default;
    static hxCursorPictures *instance();
    static void release();

    QHash<QString, QPixmap> m_pictures;
    QSet<QString> m_reportedMissing;
};
