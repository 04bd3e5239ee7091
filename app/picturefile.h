#pragma once

#include <QString>

class QImage;

// Picture files written all or nothing: a picture goes to a temporary file beside its final
// name, "<name>.<6 letters or digits>.part", which is renamed over the final name only once the
// whole picture was written. A failed write removes its temporary file, so no file is left
// half-written under the final name; a station killed while writing leaves at most a
// temporary file, which removeLeftovers clears at the next start. Any thread.
namespace PictureFile {

// Writes `image` to `path` in the format its suffix names, replacing a file of that name.
// False, with the reason in `error`, when the image is null or the write or the rename failed;
// the final name is then untouched.
bool write(const QImage &image, const QString &path, QString *error);
// Whether `fileName` is the name of a temporary file of write.
bool isLeftover(const QString &fileName);
// Removes the temporary files of write inside `folder` and its sub-folders down to
// App::kArchiveSweepDepth levels, without following links; the number removed (each logged).
int removeLeftovers(const QString &folder);

} // namespace PictureFile
