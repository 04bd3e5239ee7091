#pragma once

#include <QString>

// The interface language the operator chose: the name of its subfolder of "language",
// kept under "language" in the INI file "plendrist.ini" of the application directory.
// The system settings page and the main window both read and store it here.
namespace LanguageSetting {

// The absolute path of plendrist.ini.
QString filePath();
// Whether `name` may name a language folder: one path component, neither "." nor "..",
// without '/' or '\\', not empty.
bool isLanguageName(const QString &name);
// The stored language; "Chinese" when the file or the key is missing, and (with a warning)
// when the stored text is no language name.
QString read();
// Stores `language`; false when the file cannot be written. `settingsFile`, when given,
// receives the name of the file as the settings object reported it. Logs nothing: the
// callers each write their own log row.
bool write(const QString &language, QString *settingsFile = nullptr);

} // namespace LanguageSetting
