/*
 * Checks the conversion between OpenCV matrices and Qt pictures in both directions: channel order,
 * independence of the pixel memory, regions with gaps between rows, and empty results for input
 * that cannot be converted. Most tests take their matrix from one pattern helper and compare
 * single pixels or a whole round trip.
 */
#include "hxmatimage.h"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 5 x 4 matrix whose every pixel differs, of one to four channels.
cv::Mat pattern(int channels)
{
    // The values do not repeat across pixels or channels: channel 0 runs from 1 to 35 and channel
    // 1 starts at 41. The largest, 120 + 30 + 4 + 1 = 155, still fits into a byte.
    cv::Mat m(4, 5, CV_8UC(channels));
    for (int y = 0; y < m.rows; ++y)
        for (int x = 0; x < m.cols; ++x)
            for (int c = 0; c < channels; ++c)
                m.ptr<uchar>(y)[x * channels + c] = static_cast<uchar>(40 * c + 10 * y + x + 1);
    return m;
}

TEST(hxMatImage, MatricesBecomePicturesWithTheirChannelsInPlace)
{
    const cv::Mat grey = pattern(1);
    const QImage greyImage = hxMatImage::toQImage(grey);
    ASSERT_EQ(greyImage.format(), QImage::Format_Grayscale8);
    // QImage takes (x, y) and cv::Mat takes (row, column), so (3, 2) and (2, 3) are the same
    // pixel, with the value 20 + 3 + 1 = 24.
    EXPECT_EQ(qGray(greyImage.pixel(3, 2)), grey.at<uchar>(2, 3));

    const cv::Mat bgr = pattern(3);
    const QImage rgbImage = hxMatImage::toQImage(bgr);
    ASSERT_EQ(rgbImage.format(), QImage::Format_RGB888);
    const cv::Vec3b b = bgr.at<cv::Vec3b>(2, 3);
    // The matrix holds blue, green, red and qRgb wants red first, so the indices run backwards:
    // 24, 64, 104 becomes qRgb(104, 64, 24).
    EXPECT_EQ(rgbImage.pixel(3, 2), qRgb(b[2], b[1], b[0]));

    const cv::Mat bgra = pattern(4);
    const QImage argbImage = hxMatImage::toQImage(bgra);
    ASSERT_EQ(argbImage.format(), QImage::Format_ARGB32);
    const cv::Vec4b a = bgra.at<cv::Vec4b>(2, 3);
    EXPECT_EQ(argbImage.pixel(3, 2), qRgba(a[2], a[1], a[0], a[3]));
}

TEST(hxMatImage, PicturesNeverShareTheMatrixPixels)
{
    for (int channels : {1, 3, 4}) {
        SCOPED_TRACE(channels);
        cv::Mat m = pattern(channels);
        const QImage image = hxMatImage::toQImage(m);
        const QRgb before = image.pixel(1, 1);
        // The pixel read before is not zero (12 in the first channel), so shared memory would show
        // as a change.
        m.setTo(cv::Scalar::all(0));
        EXPECT_EQ(image.pixel(1, 1), before);
    }
    QImage image = hxMatImage::toQImage(pattern(3));
    const cv::Mat m = hxMatImage::toMat(image);
    const cv::Vec3b before = m.at<cv::Vec3b>(1, 1);
    // QImage does not know of a matrix that points at its pixels and would not detach for it, so
    // fill() would change the matrix too if the memory were shared.
    image.fill(Qt::black);
    EXPECT_EQ(m.at<cv::Vec3b>(1, 1), before);
}

TEST(hxMatImage, RegionsOfLargerMatricesConvertRowByRow)
{
    const cv::Mat whole = pattern(3);
    // The region has 9 bytes per row but the next row starts 15 bytes further on, so copying it as
    // one block would mix in pixels from outside.
    const cv::Mat region = whole(cv::Rect(1, 1, 3, 2));
    ASSERT_FALSE(region.isContinuous());
    const cv::Mat back = hxMatImage::toMat(hxMatImage::toQImage(region));
    EXPECT_EQ(cv::norm(back, region, cv::NORM_INF), 0.0);
}

TEST(hxMatImage, RoundTripsKeepGreyAndColour)
{
    for (int channels : {1, 3}) {
        SCOPED_TRACE(channels);
        const cv::Mat m = pattern(channels);
        const cv::Mat back = hxMatImage::toMat(hxMatImage::toQImage(m));
        // Fatal on purpose: cv::norm throws when the two matrices differ in type.
        ASSERT_EQ(back.type(), m.type());
        EXPECT_EQ(cv::norm(back, m, cv::NORM_INF), 0.0);
    }
    // Other formats come back as BGR, their alpha dropped.
    QImage argb(2, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, qRgba(200, 100, 50, 128));
    argb.setPixel(1, 0, qRgba(1, 2, 3, 255));
    const cv::Mat bgr = hxMatImage::toMat(argb.convertToFormat(QImage::Format_RGB32));
    ASSERT_EQ(bgr.type(), CV_8UC3);
    EXPECT_EQ(bgr.at<cv::Vec3b>(0, 1), cv::Vec3b(3, 2, 1));
}

TEST(hxMatImage, EmptyAndUnsupportedInputGiveEmptyResults)
{
    // An empty matrix, 16-bit and float depths, and two channels of 8 bits: each gives a null
    // picture and no exception.
    const std::vector<cv::Mat> unsupported = {cv::Mat(), cv::Mat(3, 3, CV_16UC1, cv::Scalar(7)),
                                              cv::Mat(3, 3, CV_32FC1, cv::Scalar(0.5)),
                                              cv::Mat(3, 3, CV_8UC2, cv::Scalar(1, 2))};
    for (const cv::Mat &m : unsupported)
        EXPECT_TRUE(hxMatImage::toQImage(m).isNull()) << "type " << m.type();
    EXPECT_TRUE(hxMatImage::toMat(QImage()).empty());
}

} // namespace
