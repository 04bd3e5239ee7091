#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTranslator;

// The interface language's translators: every translation file of one language folder,
// installed on the application in the order they were found, and taken off again when the
// language changes or the set goes. Installing and removing them makes Qt send every widget
// the language-change event. GUI thread.
class hxTranslators
{
public:
    hxTranslators();
    // Takes every installed translator off the application.
    ~hxTranslators();
    hxTranslators(const hxTranslators &) = delete;
    hxTranslators &operator=(const hxTranslators &) = delete;

    // Switches to `language`, the name of a subfolder of `languageRoot` ("Chinese"): takes
    // the installed translators off, sets the default locale to `language` and installs the
    // files of that subfolder (loadTranslators). An empty `language` changes nothing; a
    // missing subfolder leaves the source texts.
    void switchLanguage(const QString &languageRoot, const QString &language);
    // Installs the translation files under `folder`: its entries sorted by name with
    // folders first, each folder descended into before the next entry, every file offered
    // whatever its suffix. Links to folders are not followed, and folders deeper than
    // App::kLanguageFolderDepth levels below `folder` are not read (both logged). Nothing when
    // the folder does not exist.
    void loadTranslators(const QString &folder);
    // Installs the translation file `file`; an empty path, or a file that is no
    // translation, installs nothing.
    void loadTranslator(const QString &file);
    // Takes every installed translator off the application, the first installed first.
    void removeAll();

    // The installed translators' files, in installation order.
    QStringList installedFiles() const;

private:
    // loadTranslators for a folder `depth` levels below the one asked for.
    void loadTranslatorsBelow(const QString &folder, int depth);

    std::vector<std::unique_ptr<QTranslator>> m_translators;
};
