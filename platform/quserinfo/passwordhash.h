#pragma once

#include <QByteArray>
#include <QString>

// A salted password hash as the user file keeps it: PBKDF2 with HMAC-SHA-256 over the
// password's UTF-8 bytes, with a random salt per hash and the iteration count it was
// made with. The password itself is never kept.
struct PasswordHash
{
    QByteArray salt;
    QByteArray hash;
    int iterations = 0;

    // A new hash of `password` with a fresh random salt (system random source).
    static PasswordHash make(const QString &password, int iterations);
    // Whether `password` gives this hash; the comparison takes the same time wherever
    // the hashes differ. False for an incomplete record.
    bool matches(const QString &password) const;
    // Salt and hash present and a usable iteration count.
    bool isValid() const;
};
