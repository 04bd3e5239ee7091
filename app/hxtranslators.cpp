/*
 * Swaps the interface language at run time by installing a set of Qt translators read from a
 * folder tree. switchLanguage takes the old set off, then the recursive walk offers each file to
 * QTranslator, which decides whether it is a translation. m_translators owns the installed objects
 * in installation order; Qt searches the latest first, so a later file wins over an earlier one.
 */
#include "hxtranslators.h"

#include "appconstants.h"
#include "hxapplog.h"
#include "hxapppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

hxTranslators::hxTranslators() = default;

hxTranslators::~hxTranslators()
{
    removeAll();
}

void hxTranslators::switchLanguage(const QString &languageRoot, const QString &language)
{
    // Tested before removeAll, so an empty name keeps the current language instead of dropping it.
    if (language.isEmpty())
        return;
    removeAll();
    // Set before the installs, so that widgets reacting to their language-change events already
    // find the new locale.
    QLocale::setDefault(QLocale(language));
    loadTranslators(hxAppPaths::join(languageRoot, language));
}

void hxTranslators::loadTranslators(const QString &folder)
{
    loadTranslatorsBelow(folder, 0);
}

void hxTranslators::loadTranslatorsBelow(const QString &folder, int depth)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    // The sort order decides which text wins: folders come first, so a folder's own files are
    // installed after those of its subfolders and override them.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsFirst);
    for (const QFileInfo &entry : entries) {
        if (!entry.isDir()) {
            loadTranslator(entry.filePath());
        } else if (entry.isSymLink()) {
            // A link may lead back into the folder itself: followed, the listing never ends.
            qCWarning(hxAppLog).noquote() << "the language folder's link" << entry.filePath() << "is not followed";
        } else if (depth >= App::kLanguageFolderDepth) {
            qCWarning(hxAppLog).noquote() << "the language folder" << entry.filePath() << "lies deeper than"
                                          << App::kLanguageFolderDepth << "levels and is not read";
        } else {
            // The folder asked for has depth 0. A folder at the limit still has its files loaded,
            // but not its subfolders.
            loadTranslatorsBelow(entry.filePath(), depth + 1);
        }
    }
}

void hxTranslators::loadTranslator(const QString &file)
{
    if (file.isEmpty())
        return;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file)) {
        qCDebug(hxAppLog).noquote() << "not a translation file:" << file;
        return;
    }
    QCoreApplication::installTranslator(translator.get());
    // The application holds only the raw pointer; the heap object keeps its address when the
    // vector grows.
    m_translators.push_back(std::move(translator));
}

void hxTranslators::removeAll()
{
    for (const std::unique_ptr<QTranslator> &translator : m_translators)
        QCoreApplication::removeTranslator(translator.get());
    m_translators.clear();
}

QStringList hxTranslators::installedFiles() const
{
    QStringList files;
    for (const std::unique_ptr<QTranslator> &translator : m_translators)
        files.append(translator->filePath());
    return files;
}
