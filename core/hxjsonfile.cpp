#include "hxjsonfile.h"

#include "hxclock.h"
#include "hxcorelog.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>

#include <climits>
#include <cmath>

namespace {

QJsonObject readBinaryJson(const QString &path)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return QJsonObject();
    const QByteArray data = file.readAll();
    // Qt 5.15 deprecates the binary form but still reads it; stored files may use it.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const QJsonDocument document = QJsonDocument::fromBinaryData(data, QJsonDocument::Validate);
    QT_WARNING_POP
    return document.object();
}

void warnShadowed(const QString &path, const QString &shadow)
{
    qCWarning(hxCoreLog).noquote() << "readJsonFile:" << shadow << "shadows" << path
                                   << "- changes saved to" << path << "take effect only once it is removed";
}

// Names the damaged file kept aside: the file's name, this mark and the time.
const char kDamagedFileMark[] = ".bad-";
const char kDamagedFileTimeFormat[] = "yyyyMMddhhmmss";

QString binaryJsonPath(const QString &path)
{
    QString binary = path;
    binary.replace(QLatin1String(".json"), QLatin1String(".bin"));
    return binary;
}

} // namespace

QJsonObject readJsonFile(const QString &path, int *parseError)
{
    const QString binary = binaryJsonPath(path);
    QJsonObject object = readBinaryJson(binary);
    if (!object.isEmpty()) {
        warnShadowed(path, binary);
        return object;
    }

    const QString dat = path + QLatin1String(".dat");
    if (QFile::exists(dat)) {
        object = readTextJsonFile(dat);
        if (!object.isEmpty()) {
            warnShadowed(path, dat);
            return object;
        }
    }
    return readTextJsonFile(path, parseError);
}

QJsonObject readTextJsonFile(const QString &path, int *parseError)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QJsonObject();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (parseError)
        *parseError = error.error;
    return document.object();
}

bool writeJsonFile(const QString &path, const QJsonObject &object, std::optional<QFileDevice::Permissions> permissions)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qCWarning(hxCoreLog).noquote() << "writeJsonFile: cannot open" << path << "-" << file.errorString();
        return false;
    }
    // On the temporary file, which the commit renames into place.
    if (permissions && !file.setPermissions(*permissions)) {
        qCWarning(hxCoreLog).noquote() << "writeJsonFile: cannot set the permissions of" << path << "-"
                                       << file.errorString();
        file.cancelWriting();
        return false;
    }
    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        qCWarning(hxCoreLog).noquote() << "writeJsonFile: cannot write" << path << "-" << file.errorString();
        return false;
    }
    return true;
}

std::optional<int> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::floor(number) || number < INT_MIN || number > INT_MAX)
        return std::nullopt;
    return static_cast<int>(number);
}

bool isDamagedJsonFile(const QString &path, QString *reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QByteArray text = file.readAll();
    if (text.trimmed().isEmpty())
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error == QJsonParseError::NoError && document.isObject())
        return false;
    if (reason) {
        if (error.error != QJsonParseError::NoError)
            *reason = QStringLiteral("not JSON: %1 at offset %2").arg(error.errorString()).arg(error.offset);
        else
            *reason = document.isArray() ? QStringLiteral("a JSON array, not an object")
                                         : QStringLiteral("a single JSON value, not an object");
    }
    return true;
}

QString damagedFileAsideName(const QString &path)
{
    return path + QLatin1String(kDamagedFileMark) + hxClock::now().toString(QLatin1String(kDamagedFileTimeFormat));
}
