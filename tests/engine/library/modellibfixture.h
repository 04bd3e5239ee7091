#pragma once

#include "categorylogcapture.h"
#include "sqliteprobe.h"
#include "tempappdir.h"

#include <opencv2/core.hpp>

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// Lays out an application directory as the model library keeps it: pictures in
// pattern/template/<model>, model files, display pictures, table rows, options.
namespace LibraryFiles {

// Side of the test pictures: small, yet above the engine's size gates, so that
// real training accepts them.
constexpr int kPictureSide = 440;

// A synthetic hub picture of the given spoke count, 8-bit grey, kPictureSide square.
cv::Mat hubPicture(int spokes, uint64_t seed);
// Writes `count` hub pictures "<model>_<i>.png" into the model's folder (made as needed).
void addPictures(const TempAppDir &dir, const QString &model, int count, int spokes);
// Writes an untrained model file into the model's folder, so that a start loads
// instead of training.
void addModelFile(const TempAppDir &dir, const QString &model);
// Writes a small display picture pattern/Models/<model>.jpg.
void addDisplayPicture(const TempAppDir &dir, const QString &model);
// Inserts a table row (made with the table's own class) with the given values.
void addRow(const TempAppDir &dir, const QVariantMap &row);
// A table row as the library writes it.
QVariantMap row(const QString &name, double diameter = 0, double height = 0, int rotate = 0);
// The relative path of a model's folder, model file and display picture.
QString folderOf(const QString &model);
QString modelFileOf(const QString &model);
QString displayPictureOf(const QString &model);
// The table file.
QString tableFile(const TempAppDir &dir);
// Last modification time of a file under the directory.
QDateTime modifiedAt(const TempAppDir &dir, const QString &relative);
// Every file and folder below the directory, files with their bytes' checksum, sorted: a
// picture of the whole tree to compare before and after an operation. Entries whose
// relative path starts with one of `skipped` are left out.
QStringList treeSnapshot(const QString &root, const QStringList &skipped = {});

} // namespace LibraryFiles

// While alive, lets the model library's info messages through and keeps them; other
// messages go on to the previous handler.
class ModelLibLogCapture : public CategoryLogCapture
{
public:
    ModelLibLogCapture()
        : CategoryLogCapture("hx.modellib", QtInfoMsg)
    {
    }
};
