/*
 * Turns a password into a fixed-length hash and checks a password against a stored one. make()
 * keeps the salt and count beside the hash, and matches() feeds both back into derive(), so hashes
 * made with another count still verify.
 */
#include "passwordhash.h"

#include "userconstants.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace {

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              UserConstants::kHashBytes);
}

bool equalInConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    // Gathers the differing bits of every byte instead of returning at the first difference, which
    // would make the time depend on its position.
    for (int i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

PasswordHash PasswordHash::make(const QString &password, int iterations)
{
    PasswordHash made;
    made.salt.resize(UserConstants::kSaltBytes);
    QRandomGenerator::system()->generate(made.salt.begin(), made.salt.end());
    made.iterations = iterations;
    made.hash = derive(password, made.salt, iterations);
    return made;
}

bool PasswordHash::matches(const QString &password) const
{
    // isValid() comes first, so a default-constructed record with 0 iterations never reaches the
    // derivation.
    return isValid() && equalInConstantTime(derive(password, salt, iterations), hash);
}

bool PasswordHash::isValid() const
{
    return !salt.isEmpty() && hash.size() == UserConstants::kHashBytes && iterations > 0;
}
