#pragma once

#include <QString>

// Where the files of the models lie inside the library folder ("pattern" in the
// application directory), and whether a model's folder and files may be touched.
// Holds only the library folder; every function is safe from any thread.
class ModelFolders
{
public:
    // libraryFolder: the library folder, absolute, with or without a trailing separator.
    explicit ModelFolders(const QString &libraryFolder);
    // The library folder of an application directory.
    static ModelFolders ofAppDir(const QString &appDir);

    QString libraryFolder() const;
    // The folder that holds one folder per model.
    QString templateRoot() const;
    // The folder that holds the display pictures.
    QString displayRoot() const;
    // The model's folder: its template pictures and its model file. The name is
    // appended as it is, never reinterpreted as a path.
    QString modelFolder(const QString &name) const;
    // The model's comparison model file inside its folder.
    QString modelFile(const QString &name) const;
    // The model's display picture.
    QString displayPicture(const QString &name) const;
    // The display picture path as the table stores it (relative, Windows form).
    static QString storedDisplayPath(const QString &name);

    // Whether the model's folder, model file and display picture may be read, written,
    // renamed or removed: the name is a valid model name and its folder and picture lie
    // directly inside their roots. On false, *why (may be null) says why.
    bool mayTouch(const QString &name, QString *why = nullptr) const;

private:
    QString m_libraryFolder;
};
