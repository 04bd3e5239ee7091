#pragma once

#include <opencv2/core.hpp>

#include <QString>

class ModelFolders;

// Writes `picture` as the model's display picture, when the model's files may be touched.
// False when they may not or the file cannot be written; *why (may be null) then says why.
bool writeModelDisplayPicture(const ModelFolders &folders, const QString &name, const cv::Mat &picture,
                              QString *why);
