#include "hxcursorpictures.h"

#include "hxviewerlog.h"

#include <QCoreApplication>

namespace {
// Owned by the running application through its post routine; null between applications.
hxCursorPictures *g_pictures = nullptr;
}

hxCursorPictures *hxCursorPictures::instance()
{
    if (!g_pictures) {
        g_pictures = new hxCursorPictures;
        // Post routines run while the application object is destroyed, before the platform
        // integration that backs pixmaps is gone.
        qAddPostRoutine(&hxCursorPictures::release);
    }
    return g_pictures;
}

void hxCursorPictures::release()
{
    delete g_pictures;
    g_pictures = nullptr;
}

QPixmap hxCursorPictures::picture(const QString &path)
{
    hxCursorPictures *pictures = instance();
    const auto found = pictures->m_pictures.constFind(path);
    if (found != pictures->m_pictures.constEnd())
        return found.value();
    const QPixmap pixmap(path);
    if (pixmap.isNull()) {
        if (!pictures->m_reportedMissing.contains(path)) {
            pictures->m_reportedMissing.insert(path);
            qCWarning(hxViewerLog) << "hxCursorPictures::picture: cannot load" << path;
        }
        return pixmap;
    }
    pictures->m_pictures.insert(path, pixmap);
    return pixmap;
}
