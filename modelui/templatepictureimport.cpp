/*
 * Brings a picture file into a model in a fixed order: read it as grey, check its size, check and
 * make the folders, find a free name, write the PNG, and only then add it to the model's picture
 * set. Each step returns at its first failure, so the set gains an entry only for a file that was
 * written. OpenCV can report trouble by exception or by result, and both are turned into a reason
 * text.
 */
#include "templatepictureimport.h"

#include "hxapppaths.h"
#include "hxfileutils.h"
#include "iwheelmodel.h"
#include "modelfolders.h"
#include "templateimageset.h"

#include <opencv2/imgcodecs.hpp>

#include <QFileInfo>

#include <algorithm>

namespace {

// The largest template picture side, in pixels: larger pictures are refused.
constexpr int kMaxPictureSide = 899;
const char kStampFormat[] = "yyyyMMddhhmmsszzz";
const char kPictureSuffix[] = ".png";

// A name counts as taken if either the disk or the set has it, since the two can differ: a file
// may lie in the folder without belonging to the set.
bool nameTaken(const QString &folder, const QString &name, const TemplateImageSet *set)
{
    if (QFileInfo::exists(folder + QLatin1Char('/') + name + QLatin1String(kPictureSuffix)))
        return true;
    if (!set)
        return false;
    const QVector<TemplateItem> items = set->items();
    return std::any_of(items.cbegin(), items.cend(), [&](const TemplateItem &item) { return item.name == name; });
}

// Makes `folder` where it is missing; its parent must exist.
bool ensureFolder(const QString &folder)
{
    // The second test accepts a folder that already exists, whatever makeDir returns for it.
    return makeDir(folder) || QFileInfo(folder).isDir();
}

} // namespace

TemplatePictureImport::TemplatePictureImport(const QString &appDir, Clock clock)
    : m_appDir(appDir)
    , m_clock(clock ? std::move(clock) : Clock([] { return currentDateTimeText(QLatin1String(kStampFormat)); }))
{
}

cv::Mat TemplatePictureImport::readGrey(const QString &file, QString *why)
{
    cv::Mat picture;
    try {
        picture = cv::imread(hxAppPaths::toCvPath(file), cv::IMREAD_GRAYSCALE);
    } catch (const cv::Exception &e) {
        if (why)
            *why = QStringLiteral("OpenCV cannot read it: %1").arg(QString::fromLocal8Bit(e.what()));
        return cv::Mat();
    }
    if (picture.empty() && why)
        *why = QStringLiteral("it does not read as a picture");
    return picture;
}

bool TemplatePictureImport::import(const QString &file, IWheelModel &model, ImportedPicture *imported, QString *why)
{
    const cv::Mat picture = readGrey(file, why);
    if (picture.empty())
        return false;
    if (picture.rows > kMaxPictureSide || picture.cols > kMaxPictureSide) {
        if (why)
            *why = QStringLiteral("the picture is %1 x %2 pixels, larger than %3 x %3")
                       .arg(picture.cols)
                       .arg(picture.rows)
                       .arg(kMaxPictureSide);
        return false;
    }
    const ModelFolders folders = ModelFolders::ofAppDir(m_appDir);
    // Asked before any folder is made, so a refused model name leaves the disk unchanged.
    if (!folders.mayTouch(model.getName(), why))
        return false;
    const QString folder = folders.modelFolder(model.getName());
    // The root goes first because the model's folder is made inside it; a failure there skips the
    // second call.
    if (!ensureFolder(folders.templateRoot()) || !ensureFolder(folder)) {
        if (why)
            *why = QStringLiteral("the folder %1 cannot be made").arg(folder);
        return false;
    }

    const QString name = freeName(folder, model);
    const QString path = folder + QLatin1Char('/') + name + QLatin1String(kPictureSuffix);
    bool written = false;
    try {
        written = cv::imwrite(hxAppPaths::toCvPath(path), picture);
    } catch (const cv::Exception &e) {
        if (why)
            *why = QStringLiteral("OpenCV cannot write %1: %2").arg(path, QString::fromLocal8Bit(e.what()));
        return false;
    }
    if (!written) {
        if (why)
            *why = QStringLiteral("%1 cannot be written").arg(path);
        return false;
    }
    model.getTemplateSet()->add(picture, name, path);
    // Copying a cv::Mat shares its pixels, so the caller's picture and the local one are the same
    // data; clone it before changing it.
    if (imported)
        *imported = ImportedPicture{name, picture};
    return true;
}

QString TemplatePictureImport::freeName(const QString &folder, const IWheelModel &model) const
{
    // The clock is read once, so the stamp stays fixed while the counter runs: if
    // "M_20240102030405678" and its "_1" are taken, the result ends in "_2".
    const QString stamped = model.getName() + QLatin1Char('_') + m_clock();
    QString name = stamped;
    for (int counter = 1; nameTaken(folder, name, model.getTemplateSet()); ++counter)
        name = stamped + QLatin1Char('_') + QString::number(counter);
    return name;
}
