/*
 * Builds the application directory that the library tests start from, and takes a comparable
 * picture of it afterwards. The path helpers give relative paths, which the writers resolve
 * through the TempAppDir, so a test and the helper it calls agree on where a file lies. The
 * writers make the folder they need first and can be called in any order.
 */
#include "modellibfixture.h"

#include "imagecomparemodel.h"
#include "modellibconstants.h"
#include "modelmgrdb.h"
#include "synthetichub.h"

#include "hxapppaths.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace LibraryFiles {

cv::Mat hubPicture(int spokes, uint64_t seed)
{
    SyntheticHubParams params;
    params.size = kPictureSide;
    params.spokeCount = spokes;
    // Turns the hub by a seed-dependent angle: seed 501 gives 501 % 7 = 4, so 44 degrees, and
    // seeds seven apart share an angle.
    params.rotationDeg = double(seed % 7) * 11.0;
    return drawSyntheticHub(withRandomDisturbances(params, seed));
}

void addPictures(const TempAppDir &dir, const QString &model, int count, int spokes)
{
    const QString folder = dir.makeDir(folderOf(model));
    for (int i = 0; i < count; ++i) {
        const QString file = folder + QStringLiteral("/%1_%2.png").arg(model).arg(i);
        // The seed comes from spoke count and index, so two models with equal spoke counts get the
        // same pictures. A failed ASSERT leaves this helper but not the calling test.
        ASSERT_TRUE(cv::imwrite(hxAppPaths::toCvPath(file), hubPicture(spokes, uint64_t(spokes * 100 + i))));
    }
}

void addModelFile(const TempAppDir &dir, const QString &model)
{
    dir.makeDir(folderOf(model));
    ImageCompareModel untrained;
    ASSERT_TRUE(untrained.save(hxAppPaths::toCvPath(dir.filePath(modelFileOf(model)))));
}

void addDisplayPicture(const TempAppDir &dir, const QString &model)
{
    dir.makeDir(QStringLiteral("pattern/Models"));
    const cv::Mat small(16, 16, CV_8UC1, cv::Scalar(90));
    ASSERT_TRUE(cv::imwrite(hxAppPaths::toCvPath(dir.filePath(displayPictureOf(model))), small));
}

void addRow(const TempAppDir &dir, const QVariantMap &values)
{
    dir.makeDir(QStringLiteral("pattern"));
    ModelMgrDB table(tableFile(dir), QStringLiteral("QSQLITE"));
    // Runs on each call, so it must also succeed on a table that already holds rows.
    ASSERT_TRUE(table.initTables());
    ASSERT_TRUE(table.insertModel(values));
}

QVariantMap row(const QString &name, double diameter, double height, int rotate)
{
    return {{QStringLiteral("model"), name},
            {QStringLiteral("diameter"), diameter},
            {QStringLiteral("hight"), height},
            {QStringLiteral("picpath"), QStringLiteral(R"(\pattern\Models\)") + name + QStringLiteral(".jpg")},
            {QStringLiteral("rotate"), rotate}};
}

QString folderOf(const QString &model)
{
    return QStringLiteral("pattern/template/") + model;
}

QString modelFileOf(const QString &model)
{
    return folderOf(model) + QStringLiteral("/model.yml");
}

QString displayPictureOf(const QString &model)
{
    return QStringLiteral("pattern/Models/") + model + QStringLiteral(".jpg");
}

QString tableFile(const TempAppDir &dir)
{
    return dir.filePath(QStringLiteral("pattern/modelTemplate.db"));
}

QDateTime modifiedAt(const TempAppDir &dir, const QString &relative)
{
    return QFileInfo(dir.filePath(relative)).fileTime(QFileDevice::FileModificationTime);
}

QStringList treeSnapshot(const QString &root, const QStringList &skipped)
{
    QStringList entries;
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        QString entry = QDir(root).relativeFilePath(path);
        // A plain prefix test: skipping "pattern/modelTemplate.db" also drops any file whose name
        // continues that text, such as a journal beside the table.
        if (std::any_of(skipped.cbegin(), skipped.cend(), [&](const QString &skip) { return entry.startsWith(skip); }))
            continue;
        // Links are tested first because isFile() follows them; a link is recorded by its target,
        // and a dangling one still shows up.
        if (info.isSymLink()) {
            entry += QStringLiteral(" -> ") + info.symLinkTarget();
        } else if (info.isFile()) {
            QFile file(path);
            // A file that cannot be opened stays in the list by name, without a checksum.
            if (file.open(QIODevice::ReadOnly))
                entry += QLatin1Char(' ') + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        } else {
            entry += QLatin1Char('/');
        }
        entries << entry;
    }
    // The iterator promises no order, so without sorting two equal trees could compare unequal.
    entries.sort();
    return entries;
}

} // namespace LibraryFiles

