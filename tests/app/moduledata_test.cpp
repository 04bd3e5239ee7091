// What a module hands over becomes the station's own, so it outlives the module's memory.
#include "moduledata.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(ModuleData, CopiesKeepTheirContentWhenTheModulesMemoryChanges)
{
    // These three arrays play the module's memory. The text and bytes have no terminating zero, so
    // their sizes must be passed along.
    std::array<QChar, 3> text{QChar('A'), QChar('1'), QChar('2')};
    std::array<char, 3> bytes{'x', 'y', 'z'};
    std::array<uchar, 16> pixels{};
    pixels.fill(40);
    // fromRawData and the QImage constructor below refer to the arrays without copying, so a later
    // change to an array shows through them.
    const QString borrowedText = QString::fromRawData(text.data(), int(text.size()));
    // 4 x 4 pixels at one byte each with 4 bytes per line use exactly the 16 bytes of the array.
    const QImage borrowedPicture(pixels.data(), 4, 4, 4, QImage::Format_Grayscale8);
    // Puts borrowed data in each place a copy must reach: a map key, a nested map, a list, a
    // string list, a byte array and a picture. The number and the point are plain values that must
    // come through unchanged.
    const QVariantMap handedOver{
        {borrowedText, 1},
        {QStringLiteral("result"),
         QVariantMap{{QStringLiteral("modeName"), borrowedText},
                     {QStringLiteral("pixResult"), borrowedPicture},
                     {QStringLiteral("list"), QVariantList{borrowedText, 2.5}},
                     {QStringLiteral("names"), QStringList{borrowedText}},
                     {QStringLiteral("bytes"), QByteArray::fromRawData(bytes.data(), int(bytes.size()))},
                     {QStringLiteral("centre"), QPointF(1.5, 2.5)}}}};

    const QVariantMap own = ModuleData::ownedCopy(handedOver);
    // Overwriting has to follow the copy: whatever still refers to the arrays now reads '#' or 200
    // instead of the values expected below.
    text.fill(QChar('#'));
    bytes.fill('#');
    pixels.fill(200);

    // Keys are strings too and need their own copy, not just the values.
    EXPECT_EQ(own.firstKey(), QStringLiteral("A12"));
    const QVariantMap result = own.value(QStringLiteral("result")).toMap();
    EXPECT_EQ(result.value(QStringLiteral("modeName")).toString(), QStringLiteral("A12"));
    EXPECT_EQ(result.value(QStringLiteral("pixResult")).value<QImage>().pixelColor(0, 0).red(), 40);
    EXPECT_EQ(result.value(QStringLiteral("list")).toList().value(0).toString(), QStringLiteral("A12"));
    EXPECT_EQ(result.value(QStringLiteral("list")).toList().value(1).toDouble(), 2.5);
    EXPECT_EQ(result.value(QStringLiteral("names")).toStringList(), QStringList{QStringLiteral("A12")});
    EXPECT_EQ(result.value(QStringLiteral("bytes")).toByteArray(), QByteArray("xyz"));
    EXPECT_EQ(result.value(QStringLiteral("centre")).toPointF(), QPointF(1.5, 2.5));
}

TEST(ModuleData, NullValuesStayNull)
{
    // Empty input must not turn into something that looks filled: a null picture stays null, an
    // empty map empty and an invalid variant invalid.
    EXPECT_TRUE(ModuleData::ownedCopy(QImage()).isNull());
    EXPECT_TRUE(ModuleData::ownedCopy(QVariantMap()).isEmpty());
    EXPECT_FALSE(ModuleData::ownedCopy(QVariant()).isValid());
}

} // namespace
