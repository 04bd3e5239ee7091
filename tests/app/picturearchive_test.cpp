// The picture archive's folders and names, the root it settles on and the pictures the
// switches ask for.
#include "hxglobalconfig.h"
#include "picturearchive.h"
#include "qtmessageguard.h"
#include "resultrecords.h"
#include "tempappdir.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace {

// The milliseconds matter: 10:15:30.123 becomes "101530123" in recognition names and "10-15-30
// 123" in positioning names.
const QDateTime kWhen(QDate(2024, 5, 6), QTime(10, 15, 30, 123));
const QString kRoot = QStringLiteral("/archive");

using Picture = PictureArchive::Picture;

// Each case carries a function rather than a finished ArchiveFile, so the test body builds the
// archive and the case only picks the call to make on it.
struct NameCase
{
    const char *description;
    std::function<ArchiveFile(const PictureArchive &)> file;
    QString path;  // below the root
};

// GoogleTest finds this overload through the type's namespace and prints the description for a
// failing case instead of the struct's raw bytes.
void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.description;
}

class ArchiveNames : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(ArchiveNames, FileLiesWhereTheLineLooksForIt)
{
    const PictureArchive archive(kRoot, kWhen);
    const ArchiveFile file = GetParam().file(archive);
    EXPECT_EQ(file.path(), kRoot + GetParam().path);
    // These two checks fix where the path is split: the folder keeps its closing slash and the
    // file name holds none, so a wrong split fails even if the joined path is right.
    EXPECT_TRUE(file.dir.endsWith(QLatin1Char('/')));
    EXPECT_FALSE(file.fileName.contains(QLatin1Char('/')));
}

// A model "A12" with 45.9 and 380.2 is filed in its own folder as A12_45_380_101530123.png, and
// the 1000 is dropped. For "NG" there is no model folder, and the 1000 ends the name, before "Res"
// in a result picture.
INSTANTIATE_TEST_SUITE_P(
    PictureArchive, ArchiveNames,
    ::testing::Values(
        NameCase{"camera picture of a recognised hub",
                 [](const PictureArchive &a) { return a.recognitionPicture(Picture::Camera, "A12", 45.9, 380.2, 1000); },
                 "/Data/2024-05-06/Good/Source/A12/A12_45_380_101530123.png"},
        NameCase{"its result picture",
                 [](const PictureArchive &a) { return a.recognitionPicture(Picture::Result, "A12", 45.9, 380.2, 1000); },
                 "/Data/2024-05-06/Good/Target/A12/A12_45_380_101530123Res.png"},
        NameCase{"camera picture of an unrecognised hub, with the exposure",
                 [](const PictureArchive &a) { return a.recognitionPicture(Picture::Camera, "NG", 45.9, 380.2, 1000); },
                 "/Data/2024-05-06/Error/Source/NG_45_380_101530123_1000.png"},
        NameCase{"its result picture",
                 [](const PictureArchive &a) { return a.recognitionPicture(Picture::Result, "NG", 45.9, 380.2, 1000); },
                 "/Data/2024-05-06/Error/Target/NG_45_380_101530123_1000Res.png"},
        NameCase{"an empty model name is an unrecognised hub",
                 [](const PictureArchive &a) { return a.recognitionPicture(Picture::Camera, "", 0, 0, 5); },
                 "/Data/2024-05-06/Error/Source/NG_0_0_101530123_5.png"},
        NameCase{"measures truncate toward zero",
                 [](const PictureArchive &a) { return a.recognitionPicture(Picture::Camera, "B7", -3.7, 0.99, 0); },
                 "/Data/2024-05-06/Good/Source/B7/B7_-3_0_101530123.png"},
        NameCase{"a measure no whole number holds is 0",
                 [](const PictureArchive &a) {
                     // NaN has no integer value and 1e12 is beyond a 32-bit int's 2147483647; C++
                     // leaves converting such doubles undefined, so the expected name has 0 for
                     // both.
                     return a.recognitionPicture(Picture::Camera, "B7", std::numeric_limits<double>::quiet_NaN(), 1e12, 0);
                 },
                 "/Data/2024-05-06/Good/Source/B7/B7_0_0_101530123.png"},
        NameCase{"positioning picture of a found valve",
                 [](const PictureArchive &a) { return a.positioningPicture("A12"); },
                 "/Data/2024-05-06/Good/ValueImg/A12/A12_10-15-30 123.jpeg"},
        NameCase{"positioning picture of NG",
                 [](const PictureArchive &a) { return a.positioningPicture("NG"); },
                 "/Data/2024-05-06/Error/ValueImg/NG_10-15-30 123.jpeg"},
        NameCase{"plain camera picture",
                 [](const PictureArchive &a) { return a.plainRecognitionPicture(Picture::Camera, "A12"); },
                 "/Data/2024-05-06/Good/Source/A12/A12101530123.png"},
        NameCase{"plain result picture of NG",
                 [](const PictureArchive &a) { return a.plainRecognitionPicture(Picture::Result, "NG"); },
                 "/Data/2024-05-06/Error/Target/NG101530123Res.png"}));

TEST(PictureArchive, NamesTheLibraryRefusesAreFiledUnderErrorAsNgAndLogged)
{
    const PictureArchive archive(kRoot, kWhen);
    // The names hold a path separator of either kind, are the parent folder itself, or contain a
    // line break. Used as they are, the first four could move a file out of its model folder.
    for (const QString &name : {QStringLiteral("../../etc"), QStringLiteral("a/b"), QStringLiteral("a\\b"),
                                QStringLiteral(".."), QStringLiteral("x\ny")}) {
        SCOPED_TRACE(name.toStdString());
        // A new guard for each name, so the check for a logged message below can't be met by an
        // earlier round.
        QtMessageGuard messages{{"never watched"}};
        EXPECT_EQ(archive.recognitionPicture(Picture::Camera, name, 1, 2, 3).path(),
                  kRoot + "/Data/2024-05-06/Error/Source/NG_1_2_101530123_3.png");
        EXPECT_EQ(archive.positioningPicture(name).path(), kRoot + "/Data/2024-05-06/Error/ValueImg/NG_10-15-30 123.jpeg");
        EXPECT_FALSE(PictureArchive::filesAsFound(name));
        EXPECT_FALSE(messages.messages().isEmpty());
    }
    EXPECT_TRUE(PictureArchive::filesAsFound(QStringLiteral("A12")));
    // "NG" also gives false, so a false here does not by itself mean that the name was refused.
    EXPECT_FALSE(PictureArchive::filesAsFound(QStringLiteral("NG")));
}

TEST(PictureArchive, HoldsOnlyFilesInsideItsRoot)
{
    const PictureArchive archive(kRoot, kWhen);
    QtMessageGuard messages{{"never watched"}};
    EXPECT_TRUE(archive.holds(archive.positioningPicture(QStringLiteral("A12"))));
    // Checked before the refusals, so the count of two below belongs to them alone.
    EXPECT_TRUE(messages.messages().isEmpty());
    // The path begins with the root as text, but "/archive/Data/../../" resolves to "/", so a
    // plain prefix comparison would let it through.
    EXPECT_FALSE(archive.holds({kRoot + "/Data/../../", QStringLiteral("x.png")}));
    EXPECT_FALSE(archive.holds({QStringLiteral("/elsewhere/"), QStringLiteral("x.png")}));
    EXPECT_EQ(messages.messages().size(), 2) << "each refusal is logged";
}

// settleRoot() works on the shared hxGlobalConfig instance, so SetUp() points it at the temporary
// directory and TearDown() clears both paths, keeping them from leaking into later tests.
class ArchiveRoot : public AppDirTest
{
protected:
    void SetUp() override { hxGlobalConfig::instance()->appDir = appDir.path(); }
    void TearDown() override
    {
        hxGlobalConfig::instance()->SaveImgPath.clear();
        hxGlobalConfig::instance()->appDir.clear();
    }
};

TEST_F(ArchiveRoot, AnEmptyOrMissingSavePathBecomesTheApplicationDirectory)
{
    hxGlobalConfig *config = hxGlobalConfig::instance();
    // The three settings are an empty path, a folder that is never created and a path that exists
    // but is a file. filePath() only names "a-file"; the loop writes it before settleRoot() runs.
    for (const QString &setting : {QString(), appDir.filePath(QStringLiteral("gone")),
                                   appDir.filePath(QStringLiteral("a-file"))}) {
        SCOPED_TRACE(setting.toStdString());
        appDir.writeFile(QStringLiteral("a-file"), "x");
        config->SaveImgPath = setting;
        EXPECT_EQ(PictureArchive::settleRoot(), appDir.path());
        EXPECT_EQ(config->SaveImgPath, appDir.path()) << "the setting follows";
    }
    // An existing folder is kept as the root, which shows that the fallback above is not applied
    // to every setting.
    const QString folder = appDir.makeDir(QStringLiteral("pictures"));
    config->SaveImgPath = folder;
    EXPECT_EQ(PictureArchive::settleRoot(), folder);
    EXPECT_EQ(PictureArchive(folder, kWhen).dataFolder(), folder + QStringLiteral("/Data/"));
}

// The src switches govern the camera picture and the cut switches the result picture, with one
// pair for recognised hubs and one for NG.
struct SwitchCase
{
    const char *description;
    QString model;
    bool resultPicture;  // the record has one
    bool srcOk, cutOk, srcNg, cutNg;
    QStringList files;      // file names filed, in order
    // Runs parallel to files: entry i tells whether the picture filed under files[i] is the camera
    // picture.
    QList<bool> fromCamera;  // each filed picture is the camera picture
};

void PrintTo(const SwitchCase &c, std::ostream *os)
{
    *os << c.description;
}

class ArchiveSwitches : public ::testing::TestWithParam<SwitchCase>
{
};

TEST_P(ArchiveSwitches, FileWhatTheSwitchesAskFor)
{
    const SwitchCase &c = GetParam();
    // A local configuration, so the switches set here never touch the shared instance.
    hxGlobalConfig config;
    config.saveSrcOKImg = c.srcOk;
    config.saveCutOKImg = c.cutOk;
    config.saveSrcNGImg = c.srcNg;
    config.saveCutNGImg = c.cutNg;
    Result2Ui result;
    result.modeName = c.model;
    QImage camera(8, 8, QImage::Format_RGB32);
    camera.fill(Qt::blue);
    result.pixSource = QPixmap::fromImage(camera);
    // Without this step pixResult stays a null pixmap, the state the "without a result picture"
    // cases need.
    if (c.resultPicture) {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        result.pixResult = QPixmap::fromImage(picture);
    }
    const PictureArchive archive(kRoot, kWhen);

    // The 7 is the exposure and shows up only in NG names; the measures are left unset in the
    // record and appear as 0_0.
    const QList<PictureArchive::Filing> filings =
        archive.recognitionFilings(result, config, PictureArchive::Naming::Measured, 7);
    QStringList files;
    QList<bool> fromCamera;
    for (const PictureArchive::Filing &filing : filings) {
        files.append(filing.file.fileName);
        // Copies of a QPixmap share their cache key, so equal keys mean the same picture without
        // comparing pixels. A null pixmap's key is 0 and so never matches the camera picture.
        fromCamera.append(filing.picture.cacheKey() == result.pixSource.cacheKey());
    }
    EXPECT_EQ(files, c.files);
    EXPECT_EQ(fromCamera, c.fromCamera);
}

// With no result picture the two kinds differ: "A12" still gets its Res.png filing, with a null
// picture (false), while "NG" files the camera picture under the Res.png name (true). The cases
// with all four switches on show that only the pair for the hub's own kind counts.
INSTANTIATE_TEST_SUITE_P(
    PictureArchive, ArchiveSwitches,
    ::testing::Values(
        SwitchCase{"all off: nothing", "A12", true, false, false, false, false, {}, {}},
        SwitchCase{"recognised: the OK switches", "A12", true, true, true, true, true,
                   {"A12_0_0_101530123.png", "A12_0_0_101530123Res.png"}, {true, false}},
        SwitchCase{"recognised: the NG switches do nothing", "A12", true, false, false, true, true, {}, {}},
        SwitchCase{"recognised without a result picture: a null one", "A12", false, false, true, false, false,
                   {"A12_0_0_101530123Res.png"}, {false}},
        SwitchCase{"unrecognised: the NG switches", "NG", true, true, true, true, true,
                   {"NG_0_0_101530123_7.png", "NG_0_0_101530123_7Res.png"}, {true, false}},
        SwitchCase{"unrecognised without a result picture: the camera picture", "NG", false, false, false, false,
                   true, {"NG_0_0_101530123_7Res.png"}, {true}}));

} // namespace
