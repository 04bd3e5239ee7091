#pragma once

#include <QFileDevice>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// Loading and saving files that hold one JSON object.
//
// Loading looks at three forms of a file P and takes the first non-empty object:
//   1. P with every ".json" replaced by ".bin" (Qt 5 binary JSON, validated),
//   2. P + ".dat" (JSON text),
//   3. P itself (JSON text).
// Only P is ever written, so a non-empty form 1 or 2 shadows every save; that is
// logged as a warning naming the shadowing file each time it is loaded.

// The first non-empty object of the three forms, else the object of P (empty when P is
// missing, unreadable, not JSON or not an object). parseError, when given, receives
// the parse error code of P as readTextJsonFile reports it.
QJsonObject readJsonFile(const QString &path, int *parseError = nullptr);

// The object of the text file P alone. parseError, when given, receives the
// QJsonParseError code (0 when the text parsed); it is left untouched when P cannot be opened.
QJsonObject readTextJsonFile(const QString &path, int *parseError = nullptr);

// Writes the object as indented JSON text to P, all or nothing (the old file stays
// until the new one is complete). False when the file cannot be written, e.g. its
// folder does not exist. With `permissions` the new file has exactly those, from before
// its first byte is written (a file for its owner's eyes only is never readable by others);
// without, it keeps the old file's (a new one gets the process's default).
bool writeJsonFile(const QString &path, const QJsonObject &object,
                   std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// The value as an int when it is a JSON number without a fraction inside the int range;
// nothing for any other value.
std::optional<int> wholeNumber(const QJsonValue &value);

// Whether the text file P holds something that is not a JSON object: text that does not
// parse, or a document whose top level is an array or a single value. A missing file, one
// that cannot be opened and one that holds nothing but white space are not damaged: they
// read as empty. The reason, when given, receives why ("not JSON: ... at offset N",
// "a JSON array, not an object").
bool isDamagedJsonFile(const QString &path, QString *reason = nullptr);

// The name a damaged file P is kept under beside itself: "P.bad-yyyyMMddhhmmss", the station
// clock's time now.
QString damagedFileAsideName(const QString &path);
