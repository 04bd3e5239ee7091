/*
 * Turns a root folder, one fixed moment and a model or task name into the folder and file name of
 * each archived picture. The name builders first pass the given name through filedName, and its
 * answer picks both the Good or Error branch and the text used in the path. recognitionFilings
 * joins those places with the pictures that the switches ask for. A caller settles the root,
 * constructs the archive with it, asks for places and puts each through holds before writing. The
 * root and the moment do not change after construction, while settleRoot may change the shared
 * configuration.
 */
#include "picturearchive.h"

#include "hxapplog.h"
#include "hxapppaths.h"
#include "hxfileutils.h"
#include "hxglobalconfig.h"
#include "modellibconstants.h"
#include "modelnames.h"
#include "resultrecords.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace {

const char kDataFolder[] = "Data";
const char kGoodFolder[] = "Good";
const char kErrorFolder[] = "Error";
const char kCameraFolder[] = "Source";
const char kResultFolder[] = "Target";
const char kPositioningFolder[] = "ValueImg";
// Zero-padded fields from year down to day make the folder names sort as text in date order, which
// newestDayFolder relies on.
const char kDayFormat[] = "yyyy-MM-dd";
const char kRecognitionTimeFormat[] = "hhmmsszzz";
const char kPositioningTimeFormat[] = "hh-mm-ss zzz";
const char kRecognitionSuffix[] = ".png";
const char kResultMark[] = "Res";
const char kPositioningSuffix[] = ".jpeg";

QString noModel()
{
    return QString::fromLatin1(ModelLib::kNoModelName);
}

// A measured length as the names carry it: truncated toward zero; 0 for a value no whole
// number can hold.
QString wholeNumberText(double value)
{
    // The range is tested before the cast because converting a double that does not fit the
    // integer type is undefined behaviour. So 17.9 gives "17", -3.7 gives "-3", and NaN or 3e9
    // gives "0".
    constexpr double kLimit = double(std::numeric_limits<qint32>::max());
    if (!std::isfinite(value) || std::abs(value) > kLimit)
        return QStringLiteral("0");
    return QString::number(static_cast<qint32>(value));
}

} // namespace

QString PictureArchive::settleRoot()
{
    hxGlobalConfig *config = hxGlobalConfig::instance();
    // The fallback is stored in the shared configuration, so whatever reads the save path
    // afterwards sees the same root as the archive.
    if (config->SaveImgPath.isEmpty() || !QFileInfo(config->SaveImgPath).isDir())
        config->SaveImgPath = config->appDir;
    return config->SaveImgPath;
}

// The moment is fixed here, so all names from one object land in the same day folder, even when
// the filing itself runs past midnight.
PictureArchive::PictureArchive(QString root, QDateTime when)
    : m_root(std::move(root))
    , m_when(std::move(when))
{
}

QString PictureArchive::dataFolder() const
{
    return hxAppPaths::join(m_root, QLatin1String(kDataFolder)) + QLatin1Char('/');
}

QString PictureArchive::newestDayFolder() const
{
    const QDir data(dataFolder());
    QString newest;
    for (const QString &day : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        // Folders whose names are not real dates, such as "backup" or "2024-13-01", are skipped
        // first; without that test "backup" would compare greater than any date.
        if (QDate::fromString(day, QLatin1String(kDayFormat)).isValid() && day > newest)
            newest = day;
    }
    return newest.isEmpty() ? QString() : data.filePath(newest) + QLatin1Char('/');
}

ArchiveFile PictureArchive::recognitionPicture(Picture picture, const QString &model, double thickness,
                                               double diameter, int exposure) const
{
    const QString filed = filedName(model);
    // Model "A1" with 17.9 and 455.2 at 09:05:03.007 gives "A1_17_455_090503007".
    QString base = QStringList{filed, wholeNumberText(thickness), wholeNumberText(diameter),
                               m_when.toString(QLatin1String(kRecognitionTimeFormat))}
                       .join(QLatin1Char('_'));
    if (filed == noModel())
        base += QLatin1Char('_') + QString::number(exposure);
    // The mark comes after the exposure, so an unrecognised hub's result picture ends in
    // "_<E>Res.png".
    if (picture == Picture::Result)
        base += QLatin1String(kResultMark);
    return {recognitionFolder(picture, filed), base + QLatin1String(kRecognitionSuffix)};
}

ArchiveFile PictureArchive::plainRecognitionPicture(Picture picture, const QString &model) const
{
    const QString filed = filedName(model);
    QString base = filed + m_when.toString(QLatin1String(kRecognitionTimeFormat));
    if (picture == Picture::Result)
        base += QLatin1String(kResultMark);
    return {recognitionFolder(picture, filed), base + QLatin1String(kRecognitionSuffix)};
}

ArchiveFile PictureArchive::positioningPicture(const QString &name) const
{
    const QString filed = filedName(name);
    QString folder = dayFolder();
    // Error has no level per name, since everything filed there shares the one no-model name; Good
    // gets a sub-folder for each name.
    if (filed == noModel())
        folder += QStringLiteral("%1/%2/").arg(QLatin1String(kErrorFolder), QLatin1String(kPositioningFolder));
    else
        folder += QStringLiteral("%1/%2/%3/").arg(QLatin1String(kGoodFolder), QLatin1String(kPositioningFolder), filed);
    return {folder, filed + QLatin1Char('_') + m_when.toString(QLatin1String(kPositioningTimeFormat)) +
                        QLatin1String(kPositioningSuffix)};
}

QList<PictureArchive::Filing> PictureArchive::recognitionFilings(const Result2Ui &result,
                                                                const hxGlobalConfig &config, Naming naming,
                                                                int exposure) const
{
    // Judged by the filed name, not the raw one, so a refused model name follows the NG switches
    // and matches the Error folder its pictures go to.
    const bool recognised = filedName(result.modeName) != noModel();
    const auto file = [&](Picture picture) {
        return naming == Naming::Plain
                   ? plainRecognitionPicture(picture, result.modeName)
                   : recognitionPicture(picture, result.modeName, result.thickness, result.diameter, exposure);
    };
    QList<Filing> filings;
    if (recognised ? config.saveSrcOKImg : config.saveSrcNGImg)
        filings.append({file(Picture::Camera), result.pixSource});
    if (recognised ? config.saveCutOKImg : config.saveCutNGImg) {
        // Only the picture is swapped: the file keeps its result folder and "Res" name although it
        // shows the camera picture.
        const bool cameraInstead = !recognised && result.pixResult.isNull();
        filings.append({file(Picture::Result), cameraInstead ? result.pixSource : result.pixResult});
    }
    return filings;
}

bool PictureArchive::filesAsFound(const QString &name)
{
    return filedName(name) != noModel();
}

bool PictureArchive::holds(const ArchiveFile &file) const
{
    if (isStrictlyInside(file.path(), m_root))
        return true;
    qCWarning(hxAppLog).noquote() << "refused to write outside the picture archive" << m_root << ":" << file.path();
    return false;
}

QString PictureArchive::filedName(const QString &name)
{
    // An empty name and the no-model name are ordinary outcomes and return before the check, so
    // only a name that is really refused is logged.
    if (name.isEmpty() || name == noModel())
        return noModel();
    QString why;
    if (!isValidModelName(name, &why)) {
        qCWarning(hxAppLog).noquote() << "the name" << name << "may not name a picture folder (" + why +
                                             "): its picture is filed under Error as NG";
        return noModel();
    }
    return name;
}

QString PictureArchive::dayFolder() const
{
    return dataFolder() + m_when.toString(QLatin1String(kDayFormat)) + QLatin1Char('/');
}

QString PictureArchive::recognitionFolder(Picture picture, const QString &filed) const
{
    const QLatin1String kind(picture == Picture::Camera ? kCameraFolder : kResultFolder);
    if (filed == noModel())
        return dayFolder() + QStringLiteral("%1/%2/").arg(QLatin1String(kErrorFolder), kind);
    return dayFolder() + QStringLiteral("%1/%2/%3/").arg(QLatin1String(kGoodFolder), kind, filed);
}
