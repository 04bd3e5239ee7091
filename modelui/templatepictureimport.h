#pragma once

#include <opencv2/core.hpp>

#include <QString>

#include <functional>

class IWheelModel;

// One template picture the import took: its name in the model's picture set (the file's base
// name) and the grey picture as it was read.
struct ImportedPicture
{
    QString name;
    cv::Mat picture;
};

// Takes picture files into a model's template pictures: reads each as an 8-bit grey picture of at
// most 899 x 899 pixels, writes it as "<name>.png" into the model's folder and appends it to the
// model's picture set. A picture's name is the model's name, "_" and the local time to the
// millisecond ("yyyyMMddhhmmsszzz"), followed by "_1", "_2", ... while the folder or the set holds
// that name already, so no picture ever replaces another. GUI thread.
class TemplatePictureImport
{
public:
    // The time stamp of the next picture.
    using Clock = std::function<QString()>;

    // appDir: the application directory. Without a clock the local time names the pictures.
    explicit TemplatePictureImport(const QString &appDir, Clock clock = {});

    // Takes `file` into `model`. False, with *why (may be null) saying why, when the file does not
    // read as a picture, the picture is 900 pixels or more in either direction, the model's folder
    // may not be touched or cannot be made, or the file cannot be written; nothing is written or
    // added then.
    bool import(const QString &file, IWheelModel &model, ImportedPicture *imported, QString *why);

    // `file` as an 8-bit grey picture; empty, with *why (may be null) saying why, when it does not
    // read as one.
    static cv::Mat readGrey(const QString &file, QString *why);

private:
    QString freeName(const QString &folder, const IWheelModel &model) const;

    QString m_appDir;
    Clock m_clock;
};
