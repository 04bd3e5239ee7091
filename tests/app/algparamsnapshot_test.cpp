// The parameter map the core-control module gets with every picture.
#include "algparamsnapshot.h"
#include "hxglobalconfig.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Reads an address back from the map, where it travels as a 64-bit integer; an absent key gives 0.
quintptr address(const QVariantMap &map, const char *key)
{
    return static_cast<quintptr>(map.value(QLatin1String(key)).toLongLong());
}

TEST(AlgParamSnapshot, MapHoldsTheSettingsTheDirectoryAndTheTwoAddresses)
{
    hxGlobalConfig config;
    config.useThickness = true;
    config.UseCutImg = 2;
    config.algPara.Threshold = 21;
    config.algPara.useBackground = 2;
    config.algPara.RatioType = 1;
    config.algPara.bEqual = true;
    config.algPara.filterSize = 40;
    config.algPara.circle_acthres = 5;
    config.algPara.circle_edgewidth = 6;
    config.algPara.circle_polarity = 1;
    QMap<QString, WheelModel *> models;
    QStringList workModels;

    const QVariantMap map = AlgParamSnapshot::build(config, QStringLiteral("/station"), &models, &workModels);

    // QMap returns its keys in ascending order, and QString compares by character code, so
    // upper-case names come before lower-case ones. The expected list has to keep that order, and
    // an additional key in the map fails the comparison too.
    EXPECT_EQ(map.keys(), (QStringList{"AppPath", "Circle_ACThres", "Circle_EdgeWidth", "Circle_Polarity", "IsCutImg",
                                       "RatioType", "Threshold", "bEqual", "d2h", "defectList", "filterSize",
                                       "modelMap", "thickness", "useBackground", "useDiameter", "useThickness"}));
    EXPECT_EQ(map["thickness"], QVariant(0));
    // k × 0 + b in single precision, widened: the stored b.
    EXPECT_EQ(map["d2h"].type(), QVariant::Double);
    EXPECT_EQ(map["d2h"].toDouble(), double(config.b));
    // The literal is rounded to float before it is widened. The double 0.7862446 differs from that
    // in its later digits, and EXPECT_EQ compares exactly.
    EXPECT_EQ(map["d2h"].toDouble(), double(0.7862446f));
    EXPECT_EQ(map["useThickness"], QVariant(true));
    EXPECT_EQ(map["useDiameter"], QVariant(false));
    EXPECT_EQ(map["IsCutImg"], QVariant(2));
    EXPECT_EQ(map["Threshold"], QVariant(21));
    // The stored 2 arrives as a bool, unlike IsCutImg, which keeps its 2.
    EXPECT_EQ(map["useBackground"], QVariant(true));
    EXPECT_EQ(map["RatioType"], QVariant(1));
    EXPECT_EQ(map["bEqual"], QVariant(true));
    EXPECT_EQ(map["filterSize"], QVariant(40));
    EXPECT_EQ(map["Circle_ACThres"], QVariant(5));
    EXPECT_EQ(map["Circle_EdgeWidth"], QVariant(6));
    EXPECT_EQ(map["Circle_Polarity"], QVariant(1));
    EXPECT_EQ(map["AppPath"], QVariant(QStringLiteral("/station")));
    EXPECT_EQ(map["modelMap"].type(), QVariant::LongLong);
    EXPECT_EQ(address(map, "modelMap"), reinterpret_cast<quintptr>(&models));
    EXPECT_EQ(address(map, "defectList"), reinterpret_cast<quintptr>(&workModels));
}

TEST(AlgParamSnapshot, BackgroundIsOnFromOneOnAndTheLineIsEvaluatedAtZero)
{
    hxGlobalConfig config;
    config.setDia2Th(2.5f, -0.125f);
    // The value -1 tells "one or more" apart from "not zero": both would switch 1 and 3 on, but
    // only the first leaves -1 off.
    for (const auto &[stored, on] : {std::pair{0, false}, {1, true}, {3, true}, {-1, false}}) {
        config.algPara.useBackground = stored;
        const QVariantMap map = AlgParamSnapshot::build(config, QString(), nullptr, nullptr);
        EXPECT_EQ(map["useBackground"].toBool(), on) << stored;
        // 2.5 × 0 - 0.125 = -0.125, which float and double both hold exactly, so the literal needs
        // no float suffix.
        EXPECT_EQ(map["d2h"].toDouble(), -0.125);
    }
}

TEST(AlgParamSnapshot, WithoutAddressesTheMapHasNone)
{
    hxGlobalConfig config;
    const QVariantMap map = AlgParamSnapshot::build(config, QString(), nullptr, nullptr);
    // A null pointer leaves its key out instead of storing address 0.
    EXPECT_FALSE(map.contains("modelMap"));
    EXPECT_FALSE(map.contains("defectList"));
}

TEST(AlgParamSnapshot, ReadersOnOtherThreadsGetWholeMaps)
{
    AlgParamSnapshot snapshot;
    EXPECT_TRUE(snapshot.current().isEmpty());
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::unique_ptr<QThread> reader(QThread::create([&] {
        while (!done) {
            const QVariantMap map = snapshot.current();
            // Each update stores the same number under both keys, so a differing pair, such as a =
            // 7 with b = 8, would be a mix of two updates. Empty maps come from before the first
            // update and are skipped.
            if (!map.isEmpty() && map.value("a") != map.value("b"))
                ++torn;
        }
    }));
    reader->start();
    for (int i = 0; i < 20000; ++i)
        snapshot.update({{"a", i}, {"b", i}});
    // The reader loops until it sees this flag, so it has to be set before wait(). The count of
    // torn maps is final once the thread has ended.
    done = true;
    reader->wait();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(snapshot.current().value("a"), QVariant(19999));
}

} // namespace
