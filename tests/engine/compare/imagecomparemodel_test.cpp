/*
 * Pins down how ImageCompareModel behaves as a store of pictures, numbers and ring masks, and how
 * that state travels through setters, copyFrom, save and load. The file tests write a model file
 * by hand, load it, compare the getters, save it again and read the result key by key without the
 * model. Others load broken files into a model that already holds a good one and demand that
 * nothing in it moved. The remaining tests draw synthetic hubs and check the spoke count, the
 * inside radius and the angle search, including a search after another file was loaded into the
 * same model.
 */
#include "icomparemodel.h"
#include "imagecomparemodel.h"
#include "insideradius.h"

#include "searchmodels.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Must stay a multiple of 4, because load refuses any other outer side.
constexpr int kFileSide = 48; // outer side of the models written to files here: small files, quick tests

// A fixed seed gives the same pixels on every run. The range reaches below 0 and above 255 on
// purpose: a picture clamped or narrowed to 8 bits on its way would no longer compare equal.
cv::Mat randomFloat(int rows, int cols, uint64_t seed)
{
    cv::Mat m(rows, cols, CV_32F);
    cv::RNG(seed).fill(m, cv::RNG::UNIFORM, -50.0, 300.0);
    return m;
}

bool samePicture(const cv::Mat &a, const cv::Mat &b)
{
    // Two empty pictures count as the same. Size and type are compared before the norm, since
    // cv::norm raises an error on pictures that do not match.
    if (a.empty() || b.empty())
        return a.empty() && b.empty();
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0.0;
}

// A model file as a hand-written FileStorage file: every key of the model
// file, with the extreme values a stored model may hold.
struct StoredModel
{
    std::string name = "hub-A";
    cv::Mat alignBaseImage = randomFloat(kFileSide, kFileSide, 1);
    cv::Mat compareBaseImage = randomFloat(kFileSide, kFileSide, 2);
    cv::Mat weightMat = randomFloat(kFileSide, kFileSide, 3);
    // 76 x 76 is the inner size that load accepts; a square 80 x 80 picture is refused below.
    cv::Mat insideBaseimage = randomFloat(76, 76, 4);
    cv::Mat insideCompareBaseImage = randomFloat(76, 76, 5);
    cv::Mat insideWeightimage; // empty pictures are allowed
    cv::Mat innerTempl = randomFloat(2, 5, 6);
    double matchValScale = 0.75;
    int targetMeanVal = 120;
    int targetStddevVal = 45;
    int repeatNum = 7;
    double trueSampleDisMean = 1.25;
    double trueSampleDisStddev = 0.5;
    // The two limits of double, a tiny negative number and infinity are compared exactly later, so
    // the text in the file has to carry enough digits to give back the same value.
    double trueSampleDisMin = DBL_MIN;
    double trueSampleDisMax = DBL_MAX;
    double falseSampleMinDis = -4.8366978272229995e-26;
    double disThre = kInf;
    cv::Mat trainDis = (cv::Mat_<double>(1, 3) << 1.0, 2.0, 3.0);
    int averageDiameter = kFileSide;
    float insideRadius = std::numeric_limits<float>::infinity();
    double insideCircleNum = 1.6666666269302368;

    void write(const std::string &path) const
    {
        // The storage is closed when it goes out of scope, so the file is complete once this
        // method returns. The keys follow the order that the save test expects from the model
        // itself.
        cv::FileStorage fs(path, cv::FileStorage::WRITE);
        fs << "name" << name << "alignBaseImage" << alignBaseImage << "compareBaseImage" << compareBaseImage
           << "weightMat" << weightMat << "insideBaseimage" << insideBaseimage << "insideCompareBaseImage"
           << insideCompareBaseImage << "insideWeightimage" << insideWeightimage << "innerTempl" << innerTempl
           << "matchValScale" << matchValScale << "targetMeanVal" << targetMeanVal << "targetStddevVal"
           << targetStddevVal << "repeatNum" << repeatNum << "trueSampleDisMean" << trueSampleDisMean
           << "trueSampleDisStddev" << trueSampleDisStddev << "trueSampleDisMin" << trueSampleDisMin
           << "trueSampleDisMax" << trueSampleDisMax << "falseSampleMinDis" << falseSampleMinDis << "disThre"
           << disThre << "trainDis" << trainDis << "averageDiameter" << averageDiameter << "insideRadius"
           << insideRadius << "insideCircleNum" << insideCircleNum;
    }
};

class ModelFileTest : public testing::Test
{
protected:
    std::string path(const char *fileName) const
    {
        // The name is encoded the way Qt encodes file names for the system, because the model and
        // OpenCV take a plain std::string; readAll and writeText decode it again.
        return QFile::encodeName(QDir(m_dir.path()).filePath(QString::fromLatin1(fileName))).toStdString();
    }

    static std::string readAll(const std::string &file)
    {
        QFile f(QFile::decodeName(QByteArray::fromStdString(file)));
        // A file that cannot be opened reads as an empty string, which is why the caller asserts
        // that the text is not empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }

    static void writeText(const std::string &file, const std::string &text)
    {
        QFile f(QFile::decodeName(QByteArray::fromStdString(file)));
        // A fatal assertion leaves only this helper: the test is marked as failed, but its body
        // runs on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.data(), static_cast<qint64>(text.size()));
    }

    // GoogleTest builds a new fixture for each test, so each gets its own folder, deleted with the
    // fixture. Equal file names in two tests never meet.
    QTemporaryDir m_dir;
};

// ---------------------------------------------------------------- defaults and masks

TEST(ImageCompareModel, NewModelHoldsTheDefaults)
{
    const std::unique_ptr<ICompareModel> model = std::make_unique<ImageCompareModel>();
    EXPECT_TRUE(model->getBaseImage().empty());
    EXPECT_EQ(model->getDisThre(), DBL_MAX);
    EXPECT_EQ(model->getName(), "unnamed");
    EXPECT_EQ(model->getRepeatNum(), 0);
    EXPECT_EQ(model->getAverageDiameter(), 0.0);
    EXPECT_EQ(model->getInsideCircleNum(), 0.0);
    EXPECT_EQ(model->getTrueSampleDisMean(), -1.0);
    EXPECT_EQ(model->getTrueSampleDisStddev(), -1.0);
    EXPECT_EQ(model->getTrueSampleDisMin(), DBL_MAX);
    // This is DBL_MIN written out, the start value of a maximum over distances.
    EXPECT_EQ(model->getTrueSampleDisMax(), 2.2250738585072014e-308);
    EXPECT_EQ(model->getFalseSampleMinDis(), -1.0);
    EXPECT_TRUE(model->getMaskImage().empty());
    // Without a base picture the estimate is 0; -1 is kept for input that is present but cannot be
    // used, as the spoke count test shows.
    EXPECT_EQ(model->estimateBaseRepeatNum(), 0);
    const ImageCompareModel plain;
    EXPECT_EQ(plain.getMatchValScale(), 1.0);
    EXPECT_EQ(plain.getTargetMeanVal(), 127);
    EXPECT_EQ(plain.getTargetStddevVal(), 50);
    EXPECT_TRUE(std::isinf(plain.getInsideRadius()));
}

// Distance from the centre along the centre row to the first and the last ring pixel.
std::pair<int, int> ringExtent(const cv::Mat &mask8)
{
    const int cx = mask8.cols / 2;
    const int cy = mask8.rows / 2;
    // -1 marks that no ring pixel was found yet; a mask without any on this half row returns {-1,
    // -1}. Only the two ends are recorded, so a gap between them would not show.
    int first = -1;
    int last = -1;
    for (int x = cx; x < mask8.cols; ++x) {
        if (mask8.at<uchar>(cy, x) != 0) {
            if (first < 0)
                first = x - cx;
            last = x - cx;
        }
    }
    return {first, last};
}

TEST(ImageCompareModel, RingMasksFollowTheBasePicture)
{
    ImageCompareModel model;
    model.setBaseImage(cv::Mat::zeros(344, 344, CV_32F));
    // The masks take their size from the base picture, so it has to be set before this call.
    model.buildMasks();
    const cv::Mat mask8 = model.getMaskImage();
    const cv::Mat maskF = model.getMaskWeight();
    ASSERT_EQ(mask8.type(), CV_8UC1);
    ASSERT_EQ(maskF.type(), CV_32FC1);
    // 344 x 0.178 = 61.2 and 344 x 0.425 = 146.2, both truncated. The circle of radius 61 is
    // cleared with its rim and the one of radius 146 is kept with its rim, so the ring runs from
    // 62 to 146.
    EXPECT_EQ(ringExtent(mask8), std::make_pair(62, 146)); // rings of radii 61 and 146
    cv::Mat scaled;
    // The float mask is the 8-bit one scaled by 1/255, so a pixel of 255 weighs 1 and a pixel of 0
    // takes no part. The match is exact, with no tolerance.
    mask8.convertTo(scaled, CV_32F, 1.0 / 255.0);
    EXPECT_EQ(cv::norm(scaled, maskF, cv::NORM_INF), 0.0);
    EXPECT_TRUE(model.getInsideMaskImage().empty()); // no inner base picture
    // The setters share pixels and rebuild nothing.
    const cv::Mat mine = cv::Mat::ones(10, 10, CV_8U);
    // Replacing the 8-bit mask leaves the float one as built, so after this call the two no longer
    // describe the same ring. Code that sets one has to think of the other.
    model.setMaskImage(mine);
    EXPECT_EQ(model.getMaskImage().data, mine.data);
    EXPECT_EQ(model.getMaskWeight().data, maskF.data);
}

TEST(ImageCompareModel, EstimatesTheSpokeCountOfItsWeightedBase)
{
    ImageCompareModel model;
    makeSearchModel(model, floatHub(searchHub(7, 344)));
    EXPECT_EQ(model.estimateBaseRepeatNum(), 7);
    // The weights are applied pixel by pixel to the 344-pixel base, so a 100-pixel set cannot be
    // used and the answer is -1 instead of an exception.
    model.setWeightMat(cv::Mat::ones(100, 100, CV_32F)); // weights of another size
    EXPECT_EQ(model.estimateBaseRepeatNum(), -1);
    EXPECT_EQ(model.estimateRepeatNum(cv::Mat()), -1);
    // This picture has the size of the weights just set, so it is not a mismatch with them that
    // rules it out, but its three 8-bit channels.
    EXPECT_EQ(model.estimateRepeatNum(cv::Mat(100, 100, CV_8UC3, cv::Scalar(1, 2, 3))), -1);
}

TEST(ImageCompareModel, InsideRadiusIsTheHubDiscsRadiusAtTheModelsSide)
{
    // The generator's hub disc has radius 84 of 440 pixels: 29 at the model's side of 152.
    ImageCompareModel model;
    // The black base picture only supplies the side of 152; the radius has to come from the hub
    // picture passed in.
    model.setBaseImage(cv::Mat::zeros(152, 152, CV_32F));
    const cv::Mat hub = drawSyntheticHub(SyntheticHubParams());
    const float radius = estimateInsideRadius(model, hub);
    // 84 x 152 / 440 = 29.02, and the estimate stays 2 pixels inside that edge: 27.02, give or
    // take 1.
    EXPECT_NEAR(radius, 84.0f * 152 / 440 - 2.0f, 1.0f);
    cv::Mat atModelSide;
    cv::resize(hub, atModelSide, cv::Size(152, 152), 0.0, 0.0, cv::INTER_LINEAR);
    // Exact equality of the floats holds only while the estimate shrinks its input with the same
    // linear interpolation as the resize above.
    EXPECT_EQ(estimateInsideRadius(model, atModelSide), radius) << "brought to the model's side the same way";

    SyntheticHubParams smallerHub;
    smallerHub.hubRadius = 70.0f;
    // 70 x 152 / 440 - 2 = 22.18. The accepted ranges of the two hubs, 26.02 to 28.02 and 21.18 to
    // 23.18, do not overlap, so a fixed radius could not pass both.
    EXPECT_NEAR(estimateInsideRadius(model, drawSyntheticHub(smallerHub)), 70.0f * 152 / 440 - 2.0f, 1.0f);
}

TEST(ImageCompareModel, CopyFromTakesTheTrainedStateOnly)
{
    ImageCompareModel source;
    makeSearchModel(source, randomFloat(kFileSide, kFileSide, 1));
    source.setName("source");
    source.setDisThre(3.0);
    source.setRepeatNum(5);
    source.setFalseSampleMinDis(4.0);
    ImageCompareModel target;
    // 7 and 9 differ from both the source's values and the defaults, so the checks below can tell
    // a kept value from a copied or a reset one.
    target.setDisThre(7.0);
    target.setRepeatNum(9);
    target.copyFrom(source);
    EXPECT_EQ(target.getName(), "source");
    EXPECT_TRUE(samePicture(target.getBaseImage(), source.getBaseImage()));
    // Separate pixels mean that later changes to the source's picture cannot reach the target.
    EXPECT_NE(target.getBaseImage().data, source.getBaseImage().data); // a deep copy
    EXPECT_TRUE(samePicture(target.getWeightMat(), source.getWeightMat()));
    EXPECT_EQ(target.getDisThre(), 7.0);
    EXPECT_EQ(target.getRepeatNum(), 9);
    EXPECT_EQ(target.getFalseSampleMinDis(), -1.0);
    EXPECT_TRUE(target.getMaskImage().empty()); // masks are not copied
}

// ---------------------------------------------------------------- model file

TEST_F(ModelFileTest, EveryStoredFieldSurvivesLoadAndSave)
{
    // The trip has two halves, file to model and model to file, and each is compared with the
    // hand-written values. Checking only the end could hide a field that is misread and then
    // miswritten in the opposite way. The compare base and the inner template are checked in the
    // saved file alone.
    const StoredModel stored;
    stored.write(path("written.yml"));
    ImageCompareModel model;
    ASSERT_TRUE(model.load(path("written.yml")));
    EXPECT_EQ(model.getName(), stored.name);
    EXPECT_EQ(model.getRepeatNum(), stored.repeatNum);
    EXPECT_EQ(model.getTrueSampleDisMean(), stored.trueSampleDisMean);
    EXPECT_EQ(model.getTrueSampleDisStddev(), stored.trueSampleDisStddev);
    EXPECT_EQ(model.getTrueSampleDisMin(), DBL_MIN);
    EXPECT_EQ(model.getTrueSampleDisMax(), DBL_MAX);
    EXPECT_EQ(model.getFalseSampleMinDis(), stored.falseSampleMinDis);
    EXPECT_EQ(model.getDisThre(), kInf);
    EXPECT_EQ(model.getAverageDiameter(), kFileSide);
    EXPECT_EQ(model.getInsideRadius(), stored.insideRadius);
    EXPECT_EQ(model.getInsideCircleNum(), stored.insideCircleNum);
    EXPECT_EQ(model.getMatchValScale(), stored.matchValScale);
    EXPECT_EQ(model.getTargetMeanVal(), stored.targetMeanVal);
    EXPECT_EQ(model.getTargetStddevVal(), stored.targetStddevVal);
    EXPECT_TRUE(samePicture(model.getBaseImage(), stored.alignBaseImage));
    EXPECT_TRUE(samePicture(model.getWeightMat(), stored.weightMat));
    EXPECT_TRUE(samePicture(model.getInsideBaseImage(), stored.insideBaseimage));
    EXPECT_TRUE(model.getInsideWeightImage().empty());
    // Load and save both record the path they used, so after the save below the model points to
    // the new file.
    EXPECT_EQ(model.getFilePath(), path("written.yml"));
    // The ring masks are drawn for the loaded sizes: trunc(48 x 0.178) = 8 and
    // trunc(48 x 0.425) = 20; trunc(76 x 0.178) = 13 and trunc(76 x 0.425) = 32.
    EXPECT_EQ(ringExtent(model.getMaskImage()), std::make_pair(9, 20));
    EXPECT_EQ(ringExtent(model.getInsideMaskImage()), std::make_pair(14, 32));
    EXPECT_EQ(model.getInsideMaskWeight().type(), CV_32FC1);

    ASSERT_TRUE(model.save(path("saved.yml")));
    EXPECT_EQ(model.getFilePath(), path("saved.yml"));
    // The saved file is opened with plain FileStorage, so an error in the model's own load cannot
    // cover one in its save.
    const cv::FileStorage fs(path("saved.yml"), cv::FileStorage::READ);
    ASSERT_TRUE(fs.isOpened());
    std::vector<std::string> keys;
    for (const cv::FileNode &node : fs.root())
        keys.push_back(node.name());
    // The comparison covers the order as well as the names: a key that is added, dropped, renamed
    // or moved in save fails here.
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "alignBaseImage", "compareBaseImage", "weightMat",
                                              "insideBaseimage", "insideCompareBaseImage", "insideWeightimage",
                                              "innerTempl", "matchValScale", "targetMeanVal", "targetStddevVal",
                                              "repeatNum", "trueSampleDisMean", "trueSampleDisStddev",
                                              "trueSampleDisMin", "trueSampleDisMax", "falseSampleMinDis",
                                              "disThre", "trainDis", "averageDiameter", "insideRadius",
                                              "insideCircleNum"}));
    const auto picture = [&fs](const char *key) {
        cv::Mat m;
        // A missing key would also read as an empty picture, so the checks for empty pictures
        // below count only because the key list above has already been matched.
        fs[key] >> m;
        return m;
    };
    EXPECT_EQ(static_cast<std::string>(fs["name"]), stored.name);
    EXPECT_TRUE(samePicture(picture("alignBaseImage"), stored.alignBaseImage));
    EXPECT_TRUE(samePicture(picture("compareBaseImage"), stored.compareBaseImage));
    EXPECT_TRUE(samePicture(picture("weightMat"), stored.weightMat));
    EXPECT_TRUE(samePicture(picture("insideBaseimage"), stored.insideBaseimage));
    // Loading clamps the inner compare base at 0, as every comparison needs it.
    EXPECT_TRUE(samePicture(picture("insideCompareBaseImage"), cv::max(stored.insideCompareBaseImage, 0.0f)));
    EXPECT_TRUE(picture("insideWeightimage").empty());
    EXPECT_TRUE(samePicture(picture("innerTempl"), stored.innerTempl));
    EXPECT_EQ(static_cast<double>(fs["matchValScale"]), stored.matchValScale);
    // The number must be written as a whole number, without a decimal point, to come back as an
    // integer node; load turns down a spoke count of 7.5.
    EXPECT_TRUE(fs["targetMeanVal"].isInt());
    EXPECT_EQ(static_cast<int>(fs["targetMeanVal"]), stored.targetMeanVal);
    EXPECT_EQ(static_cast<int>(fs["targetStddevVal"]), stored.targetStddevVal);
    EXPECT_EQ(static_cast<int>(fs["repeatNum"]), stored.repeatNum);
    EXPECT_EQ(static_cast<double>(fs["trueSampleDisMean"]), stored.trueSampleDisMean);
    EXPECT_EQ(static_cast<double>(fs["trueSampleDisStddev"]), stored.trueSampleDisStddev);
    EXPECT_EQ(static_cast<double>(fs["trueSampleDisMin"]), DBL_MIN);
    EXPECT_EQ(static_cast<double>(fs["trueSampleDisMax"]), DBL_MAX);
    EXPECT_EQ(static_cast<double>(fs["falseSampleMinDis"]), stored.falseSampleMinDis);
    EXPECT_EQ(static_cast<double>(fs["disThre"]), kInf);
    // trainDis is written from the model, which did not read it from the file.
    EXPECT_TRUE(picture("trainDis").empty());
    EXPECT_EQ(static_cast<int>(fs["averageDiameter"]), stored.averageDiameter);
    EXPECT_EQ(static_cast<float>(fs["insideRadius"]), stored.insideRadius);
    EXPECT_EQ(static_cast<double>(fs["insideCircleNum"]), stored.insideCircleNum);
}

TEST_F(ModelFileTest, AnUntrainedModelSavesAndLoadsItsDefaults)
{
    ImageCompareModel fresh;
    ASSERT_TRUE(fresh.save(path("untrained.yml")));
    ImageCompareModel model;
    // Empty pictures do not make a file unusable: the rules on shape and size bind only pictures
    // that have pixels. With no base picture there is nothing to size a ring by, so the masks stay
    // empty too.
    ASSERT_TRUE(model.load(path("untrained.yml")));
    EXPECT_TRUE(model.getBaseImage().empty());
    EXPECT_TRUE(model.getMaskImage().empty());
    EXPECT_TRUE(model.getInsideMaskImage().empty());
    EXPECT_EQ(model.getName(), "unnamed");
    EXPECT_EQ(model.getDisThre(), DBL_MAX);
    EXPECT_EQ(model.getTrueSampleDisMax(), DBL_MIN);
    EXPECT_EQ(model.getTrueSampleDisMin(), DBL_MAX);
    EXPECT_EQ(model.getFalseSampleMinDis(), -1.0);
    EXPECT_TRUE(std::isinf(model.getInsideRadius()));
    EXPECT_EQ(model.getMatchValScale(), 1.0);
}

TEST_F(ModelFileTest, MissingKeysKeepTheirValuesExceptPicturesAndTheMatchScale)
{
    StoredModel first;
    first.write(path("first.yml"));
    ImageCompareModel model;
    ASSERT_TRUE(model.load(path("first.yml")));
    {
        // The braces close the storage before the load below, which would otherwise read a file
        // not yet fully written.
        cv::FileStorage fs(path("second.yml"), cv::FileStorage::WRITE);
        fs << "name" << "hub-B" << "weightMat" << first.weightMat;
    }
    ASSERT_TRUE(model.load(path("second.yml")));
    EXPECT_EQ(model.getName(), "hub-B");
    // Numbers that the second file lacks stay from the first load: the threshold is still infinite
    // and the spoke count still 7, now under the name hub-B. A caller who wants none of the old
    // numbers has to load into a new model.
    EXPECT_EQ(model.getDisThre(), kInf);
    EXPECT_EQ(model.getRepeatNum(), first.repeatNum);
    EXPECT_EQ(model.getTrueSampleDisMean(), first.trueSampleDisMean);
    EXPECT_EQ(model.getFalseSampleMinDis(), first.falseSampleMinDis);
    // A missing scale reads as 1.0: 0 would make every distance 0.
    EXPECT_EQ(model.getMatchValScale(), 1.0);
    // Pictures are treated the other way round: a missing one is emptied and its mask goes with
    // it, so pictures of two files are never mixed in one model.
    EXPECT_TRUE(model.getBaseImage().empty());
    EXPECT_TRUE(model.getMaskImage().empty());
    EXPECT_TRUE(model.getInsideBaseImage().empty());
    EXPECT_TRUE(samePicture(model.getWeightMat(), first.weightMat));
    EXPECT_EQ(model.getFilePath(), path("second.yml"));
}

TEST_F(ModelFileTest, UnusableFilesAreRefusedAndLeaveTheModelAsItWas)
{
    const StoredModel good;
    good.write(path("good.yml"));
    const std::string text = readAll(path("good.yml"));
    ASSERT_FALSE(text.empty());
    // The search is case-sensitive, so this finds the key after the first picture and not
    // insideCompareBaseImage. Nearly all the text before it is pixel data, so half that position
    // falls inside the first picture. The second cut is 40 characters past the inner picture's
    // data key, after all outer pictures have been read in full.
    const size_t secondPicture = text.find("compareBaseImage");
    const size_t innerData = text.find("data", text.find("insideBaseimage"));
    ASSERT_NE(secondPicture, std::string::npos);
    ASSERT_NE(innerData, std::string::npos);

    struct Case
    {
        std::string name;
        std::function<void(const std::string &)> write;
    };
    // Writes a file with a single key. Missing keys are no reason for refusal, as the test above
    // shows, so the one value must be what load objects to. The cases wrap cv::Mat::ones in
    // cv::Mat because auto would otherwise hold an unevaluated matrix expression.
    const auto withKey = [](const char *key, auto value) {
        return [key, value](const std::string &file) {
            cv::FileStorage fs(file, cv::FileStorage::WRITE);
            fs << key << value;
        };
    };
    const auto text_ = [this](const std::string &content) {
        // The content is captured by value, since the returned function is called long after the
        // temporary string passed in is gone.
        return [this, content](const std::string &file) { writeText(file, content); };
    };
    // Each shape case breaks one rule and keeps the others. 48 x 44 has two sides divisible by 4
    // but is not square; 50 x 50 is square but leaves a remainder of 2; 80 x 80 would be a valid
    // outer picture but not an inner one.
    const std::vector<Case> cases = {
        {"not a model file", text_("%YAML:1.0\n---\nname: [unclosed\n")},
        {"not YAML at all", text_("\x01\x02 garbage {{{")},
        {"cut inside the first picture", text_(text.substr(0, secondPicture / 2))},
        {"cut inside the inner picture's data", text_(text.substr(0, innerData + 40))},
        {"a name that is a number", withKey("name", 5)},
        {"a spoke count that is text", withKey("repeatNum", std::string("seven"))},
        {"a spoke count that is not whole", withKey("repeatNum", 7.5)},
        {"a threshold that is a picture", withKey("disThre", cv::Mat(cv::Mat::ones(2, 2, CV_64F)))},
        {"a picture that is a number", withKey("alignBaseImage", 3.0)},
        {"an 8-bit picture", withKey("alignBaseImage", cv::Mat(cv::Mat::ones(kFileSide, kFileSide, CV_8U)))},
        {"a three-channel picture", withKey("weightMat", cv::Mat(kFileSide, kFileSide, CV_32FC3, cv::Scalar(1, 2, 3)))},
        {"an outer picture that is not square", withKey("alignBaseImage", randomFloat(kFileSide, 44, 1))},
        {"an outer side that is not a multiple of 4", withKey("alignBaseImage", randomFloat(50, 50, 1))},
        {"outer pictures of two sides",
         [](const std::string &file) {
             cv::FileStorage fs(file, cv::FileStorage::WRITE);
             // Both pictures are valid by themselves, square with sides of 48 and 44; only
             // together do they fail, because all outer pictures must share one side.
             fs << "alignBaseImage" << randomFloat(kFileSide, kFileSide, 1) << "weightMat" << randomFloat(44, 44, 2);
         }},
        {"an inner picture that is not 76 x 76", withKey("insideBaseimage", randomFloat(80, 80, 1))},
    };

    ImageCompareModel model;
    ASSERT_TRUE(model.load(path("good.yml")));
    // These headers keep a reference to the pixels, so the memory cannot be freed and handed out
    // again at the same address. Equal data pointers below therefore prove that the model still
    // holds the very same pictures.
    const cv::Mat base = model.getBaseImage();
    const cv::Mat mask = model.getMaskImage();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.write(path("bad.yml"));
        // Load has to read and check the whole file before it changes any member. The same model
        // goes through every case, so damage done by one would show in the next as well.
        EXPECT_FALSE(model.load(path("bad.yml")));
        EXPECT_EQ(model.getName(), good.name);
        EXPECT_EQ(model.getRepeatNum(), good.repeatNum);
        EXPECT_EQ(model.getMatchValScale(), good.matchValScale);
        // The cut files carry the good file's name, so the name alone would not reveal a
        // half-finished load; a replaced picture shows in its address even when its pixels are
        // equal.
        EXPECT_EQ(model.getBaseImage().data, base.data);
        EXPECT_EQ(model.getMaskImage().data, mask.data);
        EXPECT_EQ(model.getFilePath(), path("good.yml"));
    }
    EXPECT_FALSE(model.load(path("missing.yml")));
    EXPECT_EQ(model.getFilePath(), path("good.yml"));
}

TEST_F(ModelFileTest, SaveReportsAFileItCannotWrite)
{
    ImageCompareModel model;
    ASSERT_TRUE(model.save(path("kept.yml")));
    // The folder does not exist. The failure comes back as false, and the path of the last
    // successful save is kept.
    EXPECT_FALSE(model.save(path("no-such-folder/model.yml")));
    EXPECT_EQ(model.getFilePath(), path("kept.yml"));
}

TEST_F(ModelFileTest, LoadingAnotherModelRebuildsThePerLevelCopies)
{
    // Model A searches coarse to fine (which builds its per-level copies), then
    // loads model B's file: the next search must follow B's base picture.
    ImageCompareModel model;
    SyntheticHubParams a = searchHub(5, 344);
    makeSearchModel(model, floatHub(a));
    // The model was built with the former seed, so the frame searched below is not drawn from the
    // same parameters as its base picture.
    a.seed = 2;
    // A frame turned by 40 degrees is found at 320, which is 360 - 40. This is fatal because the
    // copies of A must have been built by a working search, or the second half would prove
    // nothing.
    ASSERT_LE(angleGap(model.searchAngle(turnedBy(floatHub(a), 40.0f), 3, 1.0f, 0.0f, 360.0f, ComparePart::Outer).angle,
                       320.0),
              1.0);

    // B differs from A in spoke count, spoke phase and valve angle, so per-level copies left over
    // from A would not line up with a frame of B.
    SyntheticHubParams b = searchHub(7, 344);
    b.spokePhaseDeg = 25.0f;
    b.valveAngleDeg = 25.0f;
    ImageCompareModel other;
    makeSearchModel(other, floatHub(b));
    ASSERT_TRUE(other.save(path("b.yml")));
    ASSERT_TRUE(model.load(path("b.yml")));
    b.seed = 2;
    const AngleSearchOutcome outcome =
        model.searchAngle(turnedBy(floatHub(b), 40.0f), 3, 1.0f, 0.0f, 360.0f, ComparePart::Outer);
    EXPECT_LE(angleGap(outcome.angle, 320.0), 1.0) << "found " << outcome.angle;
}

TEST_F(ModelFileTest, DiagnosticPicturesAreSavedAsEightBits)
{
    ImageCompareModel model;
    // A 1 x 3 picture is fine here: the setters do not apply the shape rules that load does.
    model.setBaseImage((cv::Mat_<float>(1, 3) << -5.0f, 100.4f, 300.0f));
    model.setWeightMat((cv::Mat_<float>(1, 3) << 0.0f, 1.0f, 255.0f));
    model.saveImages(m_dir.path().toStdString());
    // Read unchanged, because the default flag turns any picture into 8-bit colour and the type
    // check would then say nothing about the file.
    const cv::Mat base = cv::imread(path("base.png"), cv::IMREAD_UNCHANGED);
    const cv::Mat weight = cv::imread(path("weight.png"), cv::IMREAD_UNCHANGED);
    ASSERT_EQ(base.type(), CV_8UC1);
    EXPECT_EQ(base.at<uchar>(0, 0), 0);
    // 100.4 is rounded to 100, while -5 and 300 are clipped to 0 and 255. Stretching the picture
    // to its own range would have moved the middle value to about 88.
    EXPECT_EQ(base.at<uchar>(0, 1), 100);
    EXPECT_EQ(base.at<uchar>(0, 2), 255);
    ASSERT_EQ(weight.type(), CV_8UC1);
    EXPECT_EQ(weight.at<uchar>(0, 2), 255);
}

} // namespace
