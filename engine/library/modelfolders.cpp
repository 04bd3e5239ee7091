#include "modelfolders.h"

#include "hxapppaths.h"
#include "modellibconstants.h"
#include "modelnames.h"

ModelFolders::ModelFolders(const QString &libraryFolder)
    : m_libraryFolder(hxAppPaths::join(libraryFolder, QString()))
{
}

ModelFolders ModelFolders::ofAppDir(const QString &appDir)
{
    return ModelFolders(hxAppPaths::join(appDir, QLatin1String(ModelLib::kLibraryFolder)));
}

QString ModelFolders::libraryFolder() const
{
    return m_libraryFolder;
}

QString ModelFolders::templateRoot() const
{
    return hxAppPaths::join(m_libraryFolder, QLatin1String(ModelLib::kTemplateFolder));
}

QString ModelFolders::displayRoot() const
{
    return hxAppPaths::join(m_libraryFolder, QLatin1String(ModelLib::kDisplayFolder));
}

QString ModelFolders::modelFolder(const QString &name) const
{
    return templateRoot() + QLatin1Char('/') + name;
}

QString ModelFolders::modelFile(const QString &name) const
{
    return modelFolder(name) + QLatin1Char('/') + QLatin1String(ModelLib::kModelFile);
}

QString ModelFolders::displayPicture(const QString &name) const
{
    return displayRoot() + QLatin1Char('/') + name + QLatin1String(ModelLib::kDisplaySuffix);
}

QString ModelFolders::storedDisplayPath(const QString &name)
{
    return QLatin1String(ModelLib::kStoredDisplayFolder) + name + QLatin1String(ModelLib::kDisplaySuffix);
}

bool ModelFolders::mayTouch(const QString &name, QString *why) const
{
    if (!isValidModelName(name, why))
        return false;
    if (isDirectlyInside(modelFolder(name), templateRoot()) && isDirectlyInside(displayPicture(name), displayRoot()))
        return true;
    if (why)
        *why = QStringLiteral("its folder or display picture would lie outside the library");
    return false;
}
