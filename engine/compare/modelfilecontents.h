#pragma once

#include <opencv2/core.hpp>

#include <QString>

#include <string>

// A model file as ImageCompareModel::readModelFile reads it, apart from any model: every value
// that loading it takes over, or why the file does not load.
struct ModelFileContents
{
    enum class Failure {
        None,
        CannotOpen, // the file does not open
        Refused, // a value of the wrong kind or a picture a model cannot hold; `why` says which
        Malformed, // the reader failed; `why` holds its message
    };

    std::string path;
    Failure failure = Failure::None;
    QString why;

    cv::Mat alignBaseImage;
    cv::Mat compareBaseImage;
    cv::Mat weightMat;
    cv::Mat insideBaseimage;
    cv::Mat insideCompareBaseImage;
    cv::Mat insideWeightimage;
    cv::Mat innerTempl;
    double matchValScale = 1.0;
    int targetMeanVal = 0;
    int targetStddevVal = 0;
    int repeatNum = 0;
    std::string name;
    double trueSampleDisMean = 0.0;
    double trueSampleDisStddev = 0.0;
    double trueSampleDisMin = 0.0;
    double trueSampleDisMax = 0.0;
    double falseSampleMinDis = 0.0;
    double disThre = 0.0;
    int averageDiameter = 0;
    float insideRadius = 0.0f;
    double insideCircleNum = 0.0;
};
