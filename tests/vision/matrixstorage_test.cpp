/*
 * Writes matrices with saveMat and reads them back with loadMat, in a folder that the fixture
 * makes for each test and removes afterwards. Failures must show up as false or an empty matrix,
 * with the function's name reported on standard output.
 */
#include "matrixstorage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

using namespace TrelmoUtils;

// A fresh folder under the system's temporary folder, removed afterwards.
class MatrixStorage : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto *info = testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests that run at the same time out of each other's
        // folder.
        m_folder = std::filesystem::temp_directory_path()
            / ("hxvision-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::string file(const std::string &name) const { return (m_folder / name).string(); }

private:
    std::filesystem::path m_folder;
};

TEST_F(MatrixStorage, AMatrixReadsBackFromYamlAndXml)
{
    cv::Mat m(4, 3, CV_32FC2);
    cv::randu(m, -5.0f, 5.0f);
    for (const std::string name : {"m.yml", "m.xml"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(saveMat(m, file(name), "weights"));
        const cv::Mat read = loadMat(file(name), "weights");
        ASSERT_EQ(read.type(), m.type());
        // The difference must be exactly 0, so the text has to carry enough digits to restore each
        // float.
        EXPECT_EQ(cv::norm(read, m, cv::NORM_INF), 0.0);
        EXPECT_TRUE(loadMat(file(name), "other").empty());
    }
}

TEST_F(MatrixStorage, FailuresGiveFalseOrAnEmptyMatrix)
{
    const cv::Mat m = cv::Mat::eye(2, 2, CV_64F);
    // The capture must start before the first failing call and be ended below, since the reports
    // are read from it.
    testing::internal::CaptureStdout();
    // A name that starts with a digit is refused, and so is an empty one.
    EXPECT_FALSE(saveMat(m, file("bad.yml"), "9lives"));
    EXPECT_FALSE(saveMat(m, file("bad.yml"), ""));
    EXPECT_FALSE(saveMat(m, file("no/such/folder/m.yml"), "m"));
    EXPECT_TRUE(loadMat(file("missing.yml"), "m").empty());
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before loadMat opens the file. The brackets it opens are never closed.
    std::ofstream(file("damaged.yml")) << "%YAML:1.0\nm: !!opencv-matrix\n  rows: [[[\n";
    EXPECT_TRUE(loadMat(file("damaged.yml"), "m").empty());
    const std::string reported = testing::internal::GetCapturedStdout();
    EXPECT_NE(reported.find("saveMat"), std::string::npos);
    EXPECT_NE(reported.find("loadMat"), std::string::npos);
}

} // namespace
