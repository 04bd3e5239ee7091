/*
 * Asks the model folders for permission before writing, and turns a refusal, an OpenCV exception
 * and a plain failure into false plus a reason.
 */
#include "displaypicture.h"

#include "hxapppaths.h"
#include "modelfolders.h"

#include <opencv2/imgcodecs.hpp>

bool writeModelDisplayPicture(const ModelFolders &folders, const QString &name, const cv::Mat &picture,
                              QString *why)
{
    QString reason;
    bool written = false;
    if (folders.mayTouch(name, &reason)) {
        const QString file = folders.displayPicture(name);
        try {
            written = cv::imwrite(hxAppPaths::toCvPath(file), picture);
        } catch (const cv::Exception &e) {
            reason = QString::fromLocal8Bit(e.what());
        }
        // imwrite can also return false without throwing, which leaves no text yet.
        if (!written && reason.isEmpty())
            reason = QStringLiteral("%1 cannot be written").arg(file);
    }
    if (!written && why)
        *why = reason;
    return written;
}
