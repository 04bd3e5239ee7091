#pragma once

#include <QString>

// The interface language the operator chose: the name of its subfolder of "language",
// kept under "language" in the INI file "plendrist.ini" of the application directory.
namespace LanguageSetting {

// The language used while none is stored.
constexpr char kDefaultLanguage[] = "Chinese";

// The absolute path of plendrist.ini.
QString filePath();
// The stored language; kDefaultLanguage when the file or the key is missing.
QString read();
// Stores `language`; false (logged) when the file cannot be written.
bool write(const QString &language);

} // namespace LanguageSetting
