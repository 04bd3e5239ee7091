/*
 * Detaches values from the module that supplied them by rebuilding them in the station's own
 * memory. The QVariant overload picks the copy by type, and maps and lists call back into it, so
 * nested contents are copied at every depth.
 */
#include "moduledata.h"

#include "moduletext.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace ModuleData {

QVariant ownedCopy(const QVariant &value)
{
    switch (static_cast<int>(value.type())) {
    case QMetaType::QString:
        return ownedModuleText(value.toString());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // Built from pointer and size to force a new allocation; a plain QByteArray copy would
        // share the module's data.
        return QByteArray(bytes.constData(), bytes.size());
    }
    case QMetaType::QImage:
        return ownedCopy(value.value<QImage>());
    case QMetaType::QVariantMap:
        return ownedCopy(value.toMap());
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant &item : value.toList())
            list.append(ownedCopy(item));
        return list;
    }
    case QMetaType::QStringList: {
        QStringList list;
        for (const QString &item : value.toStringList())
            list.append(ownedModuleText(item));
        return list;
    }
    // Returned as it is, so a further type that refers to module memory needs a case of its own.
    default:
        return value;
    }
}

QVariantMap ownedCopy(const QVariantMap &map)
{
    QVariantMap copy;
    // Keys are texts as well and need the same copy as the values.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        copy.insert(ownedModuleText(it.key()), ownedCopy(it.value()));
    return copy;
}

QImage ownedCopy(const QImage &image)
{
    // copy() duplicates the pixels, while assigning a QImage only shares its buffer.
    return image.copy();
}

} // namespace ModuleData
