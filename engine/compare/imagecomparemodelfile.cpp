// The model file of a comparison model and its diagnostic pictures.
#include "imagecomparemodel.h"

#include "compareconstants.h"
#include "hxenginelog.h"
#include "multiscaleimagecomparemodel.h"

#include <opencv2/imgcodecs.hpp>

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

namespace {

// Keys of the model file; save writes them in this order.
constexpr const char *kName = "name";
// These strings are the file format. Changing one raises no error on older files: a missing
// picture is read as empty and a missing scalar keeps its preset value.
constexpr const char *kAlignBaseImage = "alignBaseImage";
constexpr const char *kCompareBaseImage = "compareBaseImage";
constexpr const char *kWeightMat = "weightMat";
constexpr const char *kInsideBaseimage = "insideBaseimage";
constexpr const char *kInsideCompareBaseImage = "insideCompareBaseImage";
constexpr const char *kInsideWeightimage = "insideWeightimage";
constexpr const char *kInnerTempl = "innerTempl";
constexpr const char *kMatchValScale = "matchValScale";
constexpr const char *kTargetMeanVal = "targetMeanVal";
constexpr const char *kTargetStddevVal = "targetStddevVal";
constexpr const char *kRepeatNum = "repeatNum";
constexpr const char *kTrueSampleDisMean = "trueSampleDisMean";
constexpr const char *kTrueSampleDisStddev = "trueSampleDisStddev";
constexpr const char *kTrueSampleDisMin = "trueSampleDisMin";
constexpr const char *kTrueSampleDisMax = "trueSampleDisMax";
constexpr const char *kFalseSampleMinDis = "falseSampleMinDis";
constexpr const char *kDisThre = "disThre";
constexpr const char *kTrainDis = "trainDis";
constexpr const char *kAverageDiameter = "averageDiameter";
constexpr const char *kInsideRadius = "insideRadius";
constexpr const char *kInsideCircleNum = "insideCircleNum";

// What a file without the key holds: older files lack it, and 0 would make every distance 0.
constexpr double kDefaultMatchValScale = 1.0;

// Converts the path's bytes with the platform's file name encoding, for the log and for the Qt
// file classes. The OpenCV reader and writer get the unconverted string.
QString localPath(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// Reads a picture node: a missing key gives an empty picture; a non-empty
// picture must be one-channel float.
bool readPicture(const cv::FileStorage &fs, const char *key, cv::Mat &picture, QString &why)
{
    const cv::FileNode node = fs[key];
    // Released first, so a missing key yields an empty picture and not whatever `picture` held
    // before.
    picture.release();
    if (node.empty())
        return true;
    // OpenCV stores a matrix as a map of its size, type and data; a number or a text under this
    // key is refused before the conversion.
    if (!node.isMap()) {
        why = QStringLiteral("%1 is not a matrix").arg(key);
        return false;
    }
    node >> picture;
    // Other code goes through these matrices with float row pointers, which would misread another
    // element type.
    if (!picture.empty() && picture.type() != CV_32FC1) {
        why = QStringLiteral("%1 is not a one-channel float matrix").arg(key);
        return false;
    }
    return true;
}

// Reads a scalar node into `value` when the node is of a kind `accepts`; a
// missing key leaves the value as it was, a value of another kind fails.
template <typename Value>
bool readScalar(const cv::FileStorage &fs, const char *key, Value &value, bool (*accepts)(const cv::FileNode &),
                const char *kind, QString &why)
{
    const cv::FileNode node = fs[key];
    if (node.empty())
        return true;
    // The kind is checked before the cast because converting a node of the wrong kind does not
    // fail by itself; it would still yield some number.
    if (!accepts(node)) {
        why = QStringLiteral("%1 is not %2").arg(QLatin1String(key), QLatin1String(kind));
        return false;
    }
    value = static_cast<Value>(node);
    return true;
}

// Integer nodes count as well, so a real field written as 3 is read as 3.0. The reverse is
// refused: isInteger turns down 3.5 for an integer field.
bool isNumber(const cv::FileNode &node)
{
    return node.isReal() || node.isInt();
}

bool isInteger(const cv::FileNode &node)
{
    return node.isInt();
}

bool isText(const cv::FileNode &node)
{
    return node.isString();
}

bool readReal(const cv::FileStorage &fs, const char *key, double &value, QString &why)
{
    return readScalar(fs, key, value, isNumber, "a number", why);
}

bool readReal(const cv::FileStorage &fs, const char *key, float &value, QString &why)
{
    return readScalar(fs, key, value, isNumber, "a number", why);
}

bool readInteger(const cv::FileStorage &fs, const char *key, int &value, QString &why)
{
    return readScalar(fs, key, value, isInteger, "an integer", why);
}

bool readText(const cv::FileStorage &fs, const char *key, std::string &value, QString &why)
{
    return readScalar(fs, key, value, isText, "a text", why);
}

// Non-empty pictures of one half share a square side; outer sides are multiples
// of 4 (any side when `requiredSide` is 0), inner ones exactly the inner side.
bool picturesFit(std::initializer_list<const cv::Mat *> pictures, int requiredSide, const char *half, QString &why)
{
    // Starts at the required side and then takes the side of each accepted picture, so later ones
    // must equal the first. With 0, a 200 x 200 picture passes and sets 200; a 204 x 204 one after
    // it fails, although 204 is a multiple of 4. Empty pictures are passed over and do not set the
    // side.
    int side = requiredSide;
    for (const cv::Mat *picture : pictures) {
        if (picture->empty())
            continue;
        const bool square = picture->rows == picture->cols;
        const bool sideFits = side == 0 ? picture->cols % CompareConstants::kOuterSideMultiple == 0
                                        : picture->cols == side;
        if (!square || !sideFits) {
            why = QStringLiteral("%1 picture of %2 x %3 does not fit the model").arg(half).arg(picture->cols).arg(
                picture->rows);
            return false;
        }
        side = picture->cols;
    }
    return true;
}

} // namespace

// Builds the whole file as text, writes it through QSaveFile, and only then records the new path.
// After a failure in any of these steps the model keeps its former path.
bool ImageCompareModel::save(std::string path)
{
    const auto guard = locked();
    std::string text;
    try {
        // Written in memory first, so a failed write leaves the old file intact.
        cv::FileStorage fs(path, cv::FileStorage::WRITE | cv::FileStorage::MEMORY);
        // With the MEMORY flag nothing is opened on disk. The path serves only to choose the
        // format by its extension, so an unsuitable name is what fails here.
        if (!fs.isOpened()) {
            qCWarning(hxEngineLog) << "save: cannot write a model file named" << localPath(path);
            return false;
        }
        fs << kName << name;
        fs << kAlignBaseImage << alignBaseImage;
        fs << kCompareBaseImage << compareBaseImage;
        fs << kWeightMat << weightMat;
        fs << kInsideBaseimage << insideBaseimage;
        fs << kInsideCompareBaseImage << insideCompareBaseImage;
        fs << kInsideWeightimage << insideWeightimage;
        fs << kInnerTempl << innerTempl;
        fs << kMatchValScale << matchValScale;
        fs << kTargetMeanVal << targetMeanVal;
        fs << kTargetStddevVal << targetStddevVal;
        fs << kRepeatNum << repeatNum;
        fs << kTrueSampleDisMean << trueSampleDisMean;
        fs << kTrueSampleDisStddev << trueSampleDisStddev;
        fs << kTrueSampleDisMin << trueSampleDisMin;
        fs << kTrueSampleDisMax << trueSampleDisMax;
        fs << kFalseSampleMinDis << falseSampleMinDis;
        fs << kDisThre << disThre;
        fs << kTrainDis << trainDis;
        fs << kAverageDiameter << averageDiameter;
        fs << kInsideRadius << insideRadius;
        fs << kInsideCircleNum << insideCircleNum;
        // Closes the document and hands out the text, so it has to follow the last field.
        text = fs.releaseAndGetString();
    } catch (const cv::Exception &e) {
        qCWarning(hxEngineLog) << "save:" << localPath(path) << e.what();
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target in commit(). Each return before
    // that leaves the existing file as it was.
    QSaveFile file(localPath(path));
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(hxEngineLog) << "save: cannot open" << file.fileName() << file.errorString();
        return false;
    }
    const QByteArray bytes = QByteArray::fromStdString(text);
    // commit() runs only when all bytes were accepted; after a short write the temporary file is
    // discarded.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(hxEngineLog) << "save: cannot write" << file.fileName() << file.errorString();
        return false;
    }
    filePath = path;
    stateChanged();
    return true;
}

// One lock spans both steps. The reader takes the model's present values as defaults, and these
// must not change before the result is adopted.
bool ImageCompareModel::load(std::string path)
{
    const auto guard = locked();
    return adoptModelFile(readModelFile(path));
}

// Reads and checks a file without changing the model. Problems are reported through `failure` and
// `why` in the returned contents, which adoptModelFile examines before it uses anything else.
ModelFileContents ImageCompareModel::readModelFile(const std::string &path) const
{
    const auto guard = locked();
    // Keys the file lacks keep the model's values; pictures it lacks are empty.
    ModelFileContents c;
    c.path = path;
    // The exception among the presets: this scale does not fall back to the model's present value
    // but to the fixed default.
    c.matchValScale = kDefaultMatchValScale;
    c.targetMeanVal = targetMeanVal;
    c.targetStddevVal = targetStddevVal;
    c.repeatNum = repeatNum;
    c.name = name;
    c.trueSampleDisMean = trueSampleDisMean;
    c.trueSampleDisStddev = trueSampleDisStddev;
    c.trueSampleDisMin = trueSampleDisMin;
    c.trueSampleDisMax = trueSampleDisMax;
    c.falseSampleMinDis = falseSampleMinDis;
    c.disThre = disThre;
    c.averageDiameter = averageDiameter;
    c.insideRadius = insideRadius;
    c.insideCircleNum = insideCircleNum;
    try {
        cv::FileStorage fs(path, cv::FileStorage::READ);
        if (!fs.isOpened()) {
            c.failure = ModelFileContents::Failure::CannotOpen;
            return c;
        }
        // The chain stops at the first failure, so `why` describes that one and the remaining
        // fields keep their presets. The size checks stand last because they compare pictures that
        // must all have been read.
        const bool read = readPicture(fs, kAlignBaseImage, c.alignBaseImage, c.why)
                          && readPicture(fs, kCompareBaseImage, c.compareBaseImage, c.why)
                          && readPicture(fs, kWeightMat, c.weightMat, c.why)
                          && readPicture(fs, kInsideBaseimage, c.insideBaseimage, c.why)
                          && readPicture(fs, kInsideCompareBaseImage, c.insideCompareBaseImage, c.why)
                          && readPicture(fs, kInsideWeightimage, c.insideWeightimage, c.why)
                          && readPicture(fs, kInnerTempl, c.innerTempl, c.why)
                          && readReal(fs, kMatchValScale, c.matchValScale, c.why)
                          && readInteger(fs, kTargetMeanVal, c.targetMeanVal, c.why)
                          && readInteger(fs, kTargetStddevVal, c.targetStddevVal, c.why)
                          && readInteger(fs, kRepeatNum, c.repeatNum, c.why)
                          && readText(fs, kName, c.name, c.why)
                          && readReal(fs, kTrueSampleDisMean, c.trueSampleDisMean, c.why)
                          && readReal(fs, kTrueSampleDisStddev, c.trueSampleDisStddev, c.why)
                          && readReal(fs, kTrueSampleDisMin, c.trueSampleDisMin, c.why)
                          && readReal(fs, kTrueSampleDisMax, c.trueSampleDisMax, c.why)
                          && readReal(fs, kFalseSampleMinDis, c.falseSampleMinDis, c.why)
                          && readReal(fs, kDisThre, c.disThre, c.why)
                          && readInteger(fs, kAverageDiameter, c.averageDiameter, c.why)
                          && readReal(fs, kInsideRadius, c.insideRadius, c.why)
                          && readReal(fs, kInsideCircleNum, c.insideCircleNum, c.why)
                          && picturesFit({&c.alignBaseImage, &c.compareBaseImage, &c.weightMat}, 0, "outer", c.why)
                          && picturesFit({&c.insideBaseimage, &c.insideCompareBaseImage, &c.insideWeightimage},
                                         CompareConstants::kInnerSide, "inner", c.why);
        if (!read)
            c.failure = ModelFileContents::Failure::Refused;
    } catch (const cv::Exception &e) {
        // OpenCV throws on text it cannot parse, on opening as well as while nodes are read; both
        // count as malformed.
        c.failure = ModelFileContents::Failure::Malformed;
        c.why = QString::fromLocal8Bit(e.what());
    }
    return c;
}

// Takes over the contents returned by readModelFile. A failure is logged and returns false before
// the first assignment, so a bad file leaves the model fully as it was.
bool ImageCompareModel::adoptModelFile(const ModelFileContents &c)
{
    const auto guard = locked();
    switch (c.failure) {
    case ModelFileContents::Failure::None:
        break;
    case ModelFileContents::Failure::CannotOpen:
        qCWarning(hxEngineLog) << "load: cannot open" << localPath(c.path);
        return false;
    case ModelFileContents::Failure::Refused:
        qCWarning(hxEngineLog) << "load:" << localPath(c.path) << c.why;
        return false;
    case ModelFileContents::Failure::Malformed:
        qCWarning(hxEngineLog) << "load: malformed model file" << localPath(c.path) << c.why.toLocal8Bit().constData();
        return false;
    }
    // The matrices are shared with `c`, not copied. Code that keeps the contents after this call
    // must not write to their pixels.
    alignBaseImage = c.alignBaseImage;
    compareBaseImage = c.compareBaseImage;
    weightMat = c.weightMat;
    insideBaseimage = c.insideBaseimage;
    insideCompareBaseImage = c.insideCompareBaseImage;
    insideWeightimage = c.insideWeightimage;
    innerTempl = c.innerTempl;
    matchValScale = c.matchValScale;
    targetMeanVal = c.targetMeanVal;
    targetStddevVal = c.targetStddevVal;
    repeatNum = c.repeatNum;
    name = c.name;
    trueSampleDisMean = c.trueSampleDisMean;
    trueSampleDisStddev = c.trueSampleDisStddev;
    trueSampleDisMin = c.trueSampleDisMin;
    trueSampleDisMax = c.trueSampleDisMax;
    setFalseSampleMinDis(c.falseSampleMinDis);
    disThre = c.disThre;
    averageDiameter = c.averageDiameter;
    insideRadius = c.insideRadius;
    insideCircleNum = c.insideCircleNum;
    setFilePath(c.path);
    // The file has no keys for the masks, so they are made again here. This and the clamping work
    // on the model's fields and therefore have to follow the assignments; dropping the derived
    // state comes last.
    buildMasks();
    clampInnerCompareBase();
    dropDerivedState();
    return true;
}

// Writes two pictures for inspection, not for loading back. A failure is logged and the other
// picture is still tried; the caller gets no result. `dir` is joined with names that begin with a
// slash, so it should come without one at its end.
void ImageCompareModel::saveImages(std::string dir) const
{
    const auto guard = locked();
    const std::pair<const char *, const cv::Mat *> pictures[] = {{"/base.png", &alignBaseImage},
                                                                  {"/weight.png", &weightMat}};
    for (const auto &[fileName, picture] : pictures) {
        const std::string path = dir + fileName;
        try {
            cv::Mat eightBit;
            // Float values are rounded and clipped to 0..255, so 300 becomes 255 and a weight of
            // 0.4 becomes 0. Fractions and larger values are lost in the picture.
            picture->convertTo(eightBit, CV_8U);
            if (!cv::imwrite(path, eightBit))
                qCWarning(hxEngineLog) << "saveImages: cannot write" << localPath(path);
        } catch (const cv::Exception &e) {
            qCWarning(hxEngineLog) << "saveImages: cannot write" << localPath(path) << e.what();
        }
    }
}
