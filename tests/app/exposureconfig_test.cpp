// The exposure file, read from and written to temporary application directories.
#include "exposureconfig.h"
#include "hxjsonfile.h"
#include "tempappdir.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The tests load config/exposure.json from a temporary directory and compare the return value, the
// parsed fields and the file left on disk. A load that finds no file returns false and leaves the
// times empty, but may write a default file for the next load to read. Whether it can do so
// depends on the config folder, which each test creates or leaves out before its first load.
class ExposureConfigTest : public AppDirTest
{
protected:
    QString file() const { return appDir.filePath(QStringLiteral("config/exposure.json")); }
};

TEST_F(ExposureConfigTest, MissingFileWritesTheDefaultWhoseTimesAreThenRead)
{
    // The default is written only into an existing folder. Without this line nothing would be
    // written and the second load would fail too.
    appDir.makeDir(QStringLiteral("config"));
    ExposureConfig config;
    EXPECT_FALSE(ExposureConfig::load(file(), &config));
    EXPECT_TRUE(config.times.isEmpty());
    EXPECT_EQ(readJsonFile(file()),
              (QJsonObject{{QStringLiteral("exposureTime"), QJsonArray{QStringLiteral("1000")}},
                           {QStringLiteral("switch"), 0}}));

    // The default file's times are texts in an array: they are read as such.
    ExposureConfig reread;
    EXPECT_TRUE(ExposureConfig::load(file(), &reread));
    EXPECT_EQ(reread.times, QList<int>{1000});
    EXPECT_FALSE(reread.switchOn);
}

TEST_F(ExposureConfigTest, TimesAreTextsOrNumbersAndOthersAreLeftOut)
{
    // Of the four entries "fast" alone is no number. It is dropped without failing the load, and
    // the others keep their order.
    appDir.writeFile(QStringLiteral("config/exposure.json"),
                     R"({"exposureTime": ["1000", 2500, "fast", "4000"], "switch": 1})");
    ExposureConfig config;
    EXPECT_TRUE(ExposureConfig::load(file(), &config));
    EXPECT_EQ(config.times, (QList<int>{1000, 2500, 4000}));
    EXPECT_TRUE(config.switchOn);
}

TEST_F(ExposureConfigTest, WithoutTheConfigFolderNothingIsWritten)
{
    ExposureConfig config;
    EXPECT_FALSE(ExposureConfig::load(file(), &config));
    EXPECT_FALSE(QFile::exists(file()));
}

} // namespace
