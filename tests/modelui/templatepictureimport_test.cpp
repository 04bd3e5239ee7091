/*
 * Imports picture files into the template folder of a model inside a temporary application
 * directory, then compares three results: the files on disk, the returned ImportedPicture and the
 * model's own template list. The fixture supplies the model and writes source pictures to a
 * separate folder, so they never count as stored templates. A clock that can be passed in makes
 * name collisions repeatable. Refused imports must leave both the disk and the model as they were.
 * The last test covers the thumbnail made from a template picture and needs no directory.
 */
#include "templatepictureimport.h"

#include "hxapppaths.h"
#include "templateimageset.h"
#include "templatethumbnail.h"
#include "tempappdir.h"
#include "wheelmodel.h"

#include <opencv2/imgcodecs.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

class TemplatePictureImportTest : public AppDirTest
{
protected:
    void SetUp() override
    {
        // The name picks the folder, pattern/template/A, and the prefix of the stored file names.
        // SetUp makes just the pattern folder; the import has to create the rest.
        model.setName(QStringLiteral("A"));
        appDir.makeDir(QStringLiteral("pattern"));
    }

    QString source(const QString &name, const cv::Mat &picture) const
    {
        const QString path = appDir.makeDir(QStringLiteral("in")) + QLatin1Char('/') + name;
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(cv::imwrite(hxAppPaths::toCvPath(path), picture));
        return path;
    }
    QStringList folderFiles() const
    {
        // Sorted by name; a folder that does not exist gives an empty list.
        return QDir(appDir.filePath(QStringLiteral("pattern/template/A"))).entryList(QDir::Files, QDir::Name);
    }

    WheelModel model;
};

TEST_F(TemplatePictureImportTest, PicturesOfOneMillisecondGetNamesOfTheirOwn)
{
    // The clock returns the same text on each call, so all imports of this test compete for one
    // base name.
    TemplatePictureImport import(appDir.path(), [] { return QStringLiteral("20240102030405006"); });
    const cv::Mat first(30, 40, CV_8UC1, cv::Scalar(10));
    const cv::Mat second(30, 40, CV_8UC1, cv::Scalar(20));
    ImportedPicture imported;
    ASSERT_TRUE(import.import(source(QStringLiteral("1.png"), first), model, &imported, nullptr));
    EXPECT_EQ(imported.name, QStringLiteral("A_20240102030405006"));
    ASSERT_TRUE(import.import(source(QStringLiteral("2.png"), second), model, &imported, nullptr));
    EXPECT_EQ(imported.name, QStringLiteral("A_20240102030405006_1"));
    // A file left in the folder by hand counts as well.
    QFile::copy(appDir.filePath(QStringLiteral("pattern/template/A/A_20240102030405006.png")),
                appDir.filePath(QStringLiteral("pattern/template/A/A_20240102030405006_2.png")));
    // _1 belongs to the second import and _2 to the file copied by hand, which the model does not
    // know. Getting _3 shows that the free name is looked for on disk and not just in the model's
    // list.
    ASSERT_TRUE(import.import(source(QStringLiteral("3.png"), first), model, &imported, nullptr));
    EXPECT_EQ(imported.name, QStringLiteral("A_20240102030405006_3"));

    // Three imports and the hand-made copy give four files, while the model lists three templates.
    EXPECT_EQ(folderFiles().size(), 4);
    // Without IMREAD_UNCHANGED imread would return three channels, which could not be compared
    // with the grey original.
    const cv::Mat kept = cv::imread(hxAppPaths::toCvPath(appDir.filePath("pattern/template/A/A_20240102030405006.png")),
                                    cv::IMREAD_UNCHANGED);
    EXPECT_EQ(cv::countNonZero(kept != first), 0) << "the second picture replaced nothing";
    ASSERT_EQ(model.templateCount(), 3);
    EXPECT_EQ(model.getTemplateSet()->items()[1].name, QStringLiteral("A_20240102030405006_1"));
}

TEST_F(TemplatePictureImportTest, ColourPicturesAreStoredGreyAtTheirSize)
{
    // cv::Mat takes rows before columns and cv::Size takes width before height, so 50 rows by 60
    // columns is expected back as Size(60, 50).
    cv::Mat colour(50, 60, CV_8UC3, cv::Scalar(30, 90, 200));
    ImportedPicture imported;
    ASSERT_TRUE(TemplatePictureImport(appDir.path()).import(source(QStringLiteral("c.png"), colour), model, &imported, nullptr));
    EXPECT_EQ(imported.picture.type(), CV_8UC1);
    // The real clock names this file, so the test has to look the name up. The assertion guards
    // the index 0 used below.
    ASSERT_EQ(folderFiles().size(), 1);
    const cv::Mat stored = cv::imread(hxAppPaths::toCvPath(appDir.filePath("pattern/template/A/" + folderFiles()[0])),
                                      cv::IMREAD_UNCHANGED);
    EXPECT_EQ(stored.type(), CV_8UC1);
    EXPECT_EQ(stored.size(), cv::Size(60, 50));
    EXPECT_TRUE(folderFiles()[0].startsWith(QStringLiteral("A_")));
}

TEST_F(TemplatePictureImportTest, RefusesWithoutWritingOrAdding)
{
    // The extension claims a picture but the content cannot be decoded.
    appDir.writeFile(QStringLiteral("in/text.png"), "no picture");
    struct Case
    {
        const char *description;
        QString file;
        QString model;
    };
    // Building the list already writes the source pictures, so they exist before the first import.
    // The name ".." would turn pattern/template/.. into the pattern folder itself.
    const QList<Case> cases{
        {"900 rows", source(QStringLiteral("rows.png"), cv::Mat(900, 10, CV_8UC1, cv::Scalar(1))), QStringLiteral("A")},
        {"900 columns", source(QStringLiteral("cols.png"), cv::Mat(10, 900, CV_8UC1, cv::Scalar(1))), QStringLiteral("A")},
        {"not a picture", appDir.filePath(QStringLiteral("in/text.png")), QStringLiteral("A")},
        {"a name outside the library", source(QStringLiteral("ok.png"), cv::Mat(10, 10, CV_8UC1, cv::Scalar(1))),
         QStringLiteral("..")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        model.setName(c.model);
        QString why;
        EXPECT_FALSE(TemplatePictureImport(appDir.path()).import(c.file, model, nullptr, &why));
        EXPECT_FALSE(why.isEmpty());
    }
    EXPECT_EQ(model.templateCount(), 0);
    EXPECT_TRUE(QDir(appDir.filePath(QStringLiteral("pattern"))).isEmpty()) << "nothing written";

    model.setName(QStringLiteral("A"));
    // 899 on both sides is accepted and 900 on either side was refused above, which fixes the
    // limit from both directions. It also shows that the model still accepts pictures after
    // refusals.
    EXPECT_TRUE(TemplatePictureImport(appDir.path())
                    .import(source(QStringLiteral("max.png"), cv::Mat(899, 899, CV_8UC1, cv::Scalar(5))), model, nullptr,
                            nullptr));
    EXPECT_EQ(model.templateCount(), 1);
}

TEST(TemplateThumbnailTest, EnlargesToAnAlignedWidthAndScalesTo100)
{
    // 10 rows by 7 columns: the result is square all the same, so the aspect is not kept. A flat
    // grey of 200 stays 200 under any interpolation, which makes the middle pixel a dependable
    // probe.
    cv::Mat picture(10, 7, CV_8UC1, cv::Scalar(200));
    const QPixmap icon = templateThumbnail(picture);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(100, 100));
    EXPECT_EQ(qGray(icon.toImage().pixel(50, 50)), 200);
    EXPECT_FALSE(templateThumbnail(cv::Mat(1, 1, CV_8UC1, cv::Scalar(9))).isNull()) << "at least 4 wide";
    // An empty matrix and a three-channel one both give a null pixmap.
    EXPECT_TRUE(templateThumbnail(cv::Mat()).isNull());
    EXPECT_TRUE(templateThumbnail(cv::Mat(4, 4, CV_8UC3)).isNull());
}

} // namespace
