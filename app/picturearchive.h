#pragma once

#include <QDateTime>
#include <QList>
#include <QPixmap>
#include <QString>

class hxGlobalConfig;
struct Result2Ui;

// One picture's place in the archive: its folder (ending in '/') and its file name.
struct ArchiveFile
{
    QString dir;
    QString fileName;

    QString path() const { return dir + fileName; }
};

// The picture archive below its root, by day, outcome and model (the layout is read by the
// line's own tools):
//   Data/<yyyy-MM-dd>/Good/Source/<model>/    camera pictures of recognised hubs
//   Data/<yyyy-MM-dd>/Good/Target/<model>/    their result pictures
//   Data/<yyyy-MM-dd>/Error/Source/, .../Error/Target/   the same of unrecognised hubs
//   Data/<yyyy-MM-dd>/Good/ValueImg/<name>/, .../Error/ValueImg/   positioning pictures
// A model or task name that the model library's name check refuses becomes a folder or file
// name nowhere: its picture is filed under Error as "NG" (logged). Every name carries the time
// the archive was made with. Builds names only; it writes nothing.
class PictureArchive
{
public:
    enum class Picture { Camera, Result };
    // How recognition pictures are named: with the measures (and for an unrecognised hub the
    // exposure), or with the model and the time alone.
    enum class Naming { Measured, Plain };

    // One picture to file and where.
    struct Filing
    {
        ArchiveFile file;
        QPixmap picture;
    };

    // The archive root: the configured save path (hxGlobalConfig::SaveImgPath) when it is an
    // existing folder; otherwise the application directory, which then becomes the save path
    // (in memory). GUI thread.
    static QString settleRoot();

    // root: an existing folder; when: the moment the names carry.
    PictureArchive(QString root, QDateTime when);

    // "<root>/Data/".
    QString dataFolder() const;
    // The newest day folder that exists under "Data/" (by its date; links are passed over),
    // ending in '/'; empty when there is none.
    QString newestDayFolder() const;

    // A picture of a recognition of `model` ("NG" or empty: not recognised) with the measured thickness
    // and diameter (each truncated to a whole number); an unrecognised hub's names also carry
    // the first camera's exposure: "<M>_<T>_<W>_<hhmmsszzz>.png" or
    // "NG_<T>_<W>_<hhmmsszzz>_<E>.png", the result picture with "Res" before the suffix.
    ArchiveFile recognitionPicture(Picture picture, const QString &model, double thickness, double diameter,
                                   int exposure) const;
    // The same folders with the model and the time alone: "<M><hhmmsszzz>.png", "NG<hhmmsszzz>.png".
    ArchiveFile plainRecognitionPicture(Picture picture, const QString &model) const;
    // The positioning picture of a result named `name` ("NG": no valve located):
    // "<N>_<hh-mm-ss zzz>.jpeg".
    ArchiveFile positioningPicture(const QString &name) const;

    // The pictures of `result` that the picture switches of `config` ask for: the camera
    // picture (saveSrcOKImg, saveSrcNGImg) and the result picture (saveCutOKImg, saveCutNGImg;
    // for an unrecognised hub the camera picture when there is no result picture).
    QList<Filing> recognitionFilings(const Result2Ui &result, const hxGlobalConfig &config, Naming naming,
                                     int exposure) const;
    // Whether the positioning picture of a result named `name` goes under Good (else Error),
    // where saveSrcOKImg_value or saveSrcNGImg_value decides whether it is filed.
    static bool filesAsFound(const QString &name);

    // Whether the file lies inside the root (both cleaned and absolute), checked before any
    // write; a file outside is logged.
    bool holds(const ArchiveFile &file) const;

private:
    // `name` when it is a recognised model's that may name a folder; "NG" otherwise (an empty
    // name, "NG" itself, or a refused name, which is logged).
    static QString filedName(const QString &name);
    QString dayFolder() const;
    QString recognitionFolder(Picture picture, const QString &filed) const;

    QString m_root;
    QDateTime m_when;
};
