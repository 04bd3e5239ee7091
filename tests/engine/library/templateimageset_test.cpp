/*
 * Tests the set of template pictures that belongs to one model: filling it from a folder or by
 * hand, picking pictures by mode, and removing items together with their files. Real picture files
 * are written below the fixture's pattern folder, loaded by model name, and compared by name, path
 * and grey value. Most of the cases turn on order, since the same order decides what first and
 * last mean and which of two items sharing a name is removed.
 */
#include "templateimageset.h"

#include "modellibfixture.h"

#include "hxapppaths.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <QFile>

namespace {

using namespace LibraryFiles;

class TemplateImageSetTest : public AppDirTest
{
protected:
    QString library() const { return appDir.filePath(QStringLiteral("pattern")); }

    // A small grey picture of one value, written as `file` into the model's folder.
    QString writePicture(const QString &model, const QString &file, int value)
    {
        const QString path = appDir.makeDir(folderOf(model)) + QLatin1Char('/') + file;
        // All three channels hold the same value, so the conversion to grey gives that value back
        // and the tests know what to expect. The suffix of the file name selects the format.
        EXPECT_TRUE(cv::imwrite(hxAppPaths::toCvPath(path), cv::Mat(8, 12, CV_8UC3, cv::Scalar(value, value, value))));
        return path;
    }

    static QStringList names(const TemplateImageSet &set)
    {
        QStringList result;
        for (const TemplateItem &item : set.items())
            result << item.name;
        return result;
    }
};

TEST_F(TemplateImageSetTest, LoadReadsPictureFilesInNameOrderIgnoringCaseAsGrey)
{
    // With case respected the order would be A, C, b, x; the test expects A, b, C, x. The files
    // are written in yet another order, so the order of creation cannot pass by chance.
    writePicture(QStringLiteral("A"), QStringLiteral("b.png"), 20);
    writePicture(QStringLiteral("A"), QStringLiteral("A.bmp"), 10);
    writePicture(QStringLiteral("A"), QStringLiteral("x.y.png"), 30);
    writePicture(QStringLiteral("A"), QStringLiteral("C.JPG"), 40);
    appDir.writeFile(folderOf(QStringLiteral("A")) + QStringLiteral("/c.txt"), "not a picture");
    // A picture suffix alone is not enough: neither this undecodable file nor the folder named
    // d.png below may become an item.
    appDir.writeFile(folderOf(QStringLiteral("A")) + QStringLiteral("/broken.png"), "not a picture either");
    appDir.makeDir(folderOf(QStringLiteral("A")) + QStringLiteral("/d.png"));

    TemplateImageSet set;
    set.load(library(), QStringLiteral("A"));

    // An item's name ends at the first dot, so x.y.png is called "x".
    EXPECT_EQ(names(set), (QStringList{"A", "b", "C", "x"}));
    const QVector<TemplateItem> items = set.items();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[1].path, appDir.filePath(folderOf(QStringLiteral("A")) + QStringLiteral("/b.png")));
    const std::vector<cv::Mat> pictures = set.images();
    ASSERT_EQ(pictures.size(), 4u);
    const int expectedValues[] = {10, 20, 40, 30};
    for (size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(pictures[i].type(), CV_8UC1);
        // JPEG is lossy, so the grey value of C.JPG may be slightly off 40.
        EXPECT_NEAR(cv::mean(pictures[i])[0], expectedValues[i], 2.0) << "picture " << i;
    }
}

TEST_F(TemplateImageSetTest, AMissingFolderGivesAnEmptySetAndReloadReplacesTheItems)
{
    TemplateImageSet set;
    set.load(library(), QStringLiteral("none"));
    EXPECT_EQ(set.count(), 0);

    writePicture(QStringLiteral("A"), QStringLiteral("one.png"), 10);
    set.load(library(), QStringLiteral("A"));
    set.load(library(), QStringLiteral("A"));
    EXPECT_EQ(names(set), (QStringList{"one", "one"}));  // load appends

    writePicture(QStringLiteral("B"), QStringLiteral("two.png"), 20);
    // Unlike load, reload empties the set first: both items from A are gone and only B's picture
    // is left.
    set.reload(library(), QStringLiteral("B"));
    EXPECT_EQ(names(set), QStringList{"two"});
}

TEST_F(TemplateImageSetTest, AddKeepsItsOwnCopyAndIgnoresEmptyPictures)
{
    TemplateImageSet set;
    cv::Mat picture(4, 4, CV_8UC1, cv::Scalar(7));
    set.add(picture, QStringLiteral("p"), QStringLiteral("/nowhere/p.png"));
    set.add(cv::Mat(), QStringLiteral("empty"), QStringLiteral("/nowhere/e.png"));
    // Copying a cv::Mat shares its pixels. If add kept such a copy, this call would turn the
    // stored 7 into 99.
    picture.setTo(99);

    ASSERT_EQ(set.count(), 1);
    EXPECT_EQ(set.images()[0].at<uchar>(0, 0), 7);
}

TEST_F(TemplateImageSetTest, ImagesByModeGivesAllFirstOrLast)
{
    TemplateImageSet empty;
    TemplateImageSet one;
    one.add(cv::Mat(2, 2, CV_8UC1, cv::Scalar(1)), QStringLiteral("a"), QString());
    TemplateImageSet three;
    for (int value : {1, 2, 3})
        three.add(cv::Mat(2, 2, CV_8UC1, cv::Scalar(value)), QString::number(value), QString());

    struct Case
    {
        const TemplateImageSet *set;
        int mode;
        std::vector<int> values;
    };
    // Mode 0 gives all pictures, 1 the first and 2 the last; other modes, here 3 and -1, give
    // none. With one picture, first and last are the same, and an empty set gives an empty result
    // in modes 0 to 2.
    const Case cases[] = {{&three, 0, {1, 2, 3}}, {&three, 1, {1}}, {&three, 2, {3}}, {&three, 3, {}},
                          {&three, -1, {}},       {&one, 1, {1}},   {&one, 2, {1}},   {&empty, 0, {}},
                          {&empty, 1, {}},        {&empty, 2, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "set of " << c.set->count() << ", mode " << c.mode);
        std::vector<int> values;
        for (const cv::Mat &picture : c.set->imagesBy(c.mode))
            values.push_back(picture.at<uchar>(0, 0));
        EXPECT_EQ(values, c.values);
    }
}

TEST_F(TemplateImageSetTest, RemoveByNameDeletesOnlyTheFirstItemOfThatName)
{
    const QString bmp = writePicture(QStringLiteral("A"), QStringLiteral("a.bmp"), 10);
    const QString png = writePicture(QStringLiteral("A"), QStringLiteral("a.png"), 20);
    TemplateImageSet set;
    set.load(library(), QStringLiteral("A"));

    // Both items are called "a"; a.bmp was loaded ahead of a.png, so it is the one that goes,
    // along with its file.
    EXPECT_TRUE(set.remove(QStringLiteral("a")));
    EXPECT_FALSE(QFile::exists(bmp));
    EXPECT_TRUE(QFile::exists(png));
    ASSERT_EQ(set.count(), 1);
    EXPECT_EQ(set.items()[0].path, png);

    EXPECT_FALSE(set.remove(QStringLiteral("missing")));
    EXPECT_EQ(set.count(), 1);
}

TEST_F(TemplateImageSetTest, RemoveByPathDeletesExactlyThatPictureWhereNamesAreShared)
{
    const QString bmp = writePicture(QStringLiteral("A"), QStringLiteral("a.bmp"), 10);
    const QString png = writePicture(QStringLiteral("A"), QStringLiteral("a.png"), 20);
    TemplateImageSet set;
    set.load(library(), QStringLiteral("A"));

    // The path picks the second item, which a removal by name would not reach while a.bmp is in
    // the set.
    EXPECT_TRUE(set.removeByPath(png));
    EXPECT_TRUE(QFile::exists(bmp));
    EXPECT_FALSE(QFile::exists(png));
    ASSERT_EQ(set.count(), 1);
    EXPECT_EQ(set.items()[0].path, bmp);

    // The item is already gone, so the call fails and must not fall back to the other picture
    // named "a".
    EXPECT_FALSE(set.removeByPath(png));
    EXPECT_TRUE(QFile::exists(bmp));
}

TEST_F(TemplateImageSetTest, RemovingAnItemWhoseFileIsGoneStillRemovesTheItem)
{
    const QString path = writePicture(QStringLiteral("A"), QStringLiteral("gone.png"), 10);
    TemplateImageSet set;
    set.load(library(), QStringLiteral("A"));
    // Deleted without the set's knowledge. The result of remove tells whether an item was taken
    // out, not whether a file was deleted.
    ASSERT_TRUE(QFile::remove(path));

    EXPECT_TRUE(set.remove(QStringLiteral("gone")));
    EXPECT_EQ(set.count(), 0);
}

} // namespace
