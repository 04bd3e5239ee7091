/*
 * Reads both PEM texts from memory and lets OpenSSL compare the two public keys; each failure
 * along the way ends as false.
 */
#include "hxtlskeycheck.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

namespace {

// The free function is part of the type, so each OpenSSL object is released on every return path.
template <typename T, void (*Free)(T *)>
using OpenSslPtr = std::unique_ptr<T, std::integral_constant<decltype(Free), Free>>;

OpenSslPtr<BIO, BIO_free_all> memoryBio(const QByteArray &bytes)
{
    // The BIO reads the bytes in place without copying, so they must outlive it.
    return OpenSslPtr<BIO, BIO_free_all>(BIO_new_mem_buf(bytes.constData(), bytes.size()));
}

} // namespace

bool hxKeyMatchesCertificate(const QByteArray &certificatePem, const QByteArray &keyPem)
{
    const auto certificateBio = memoryBio(certificatePem);
    const auto keyBio = memoryBio(keyPem);
    if (!certificateBio || !keyBio)
        return false;
    const OpenSslPtr<X509, X509_free> certificate(PEM_read_bio_X509(certificateBio.get(), nullptr, nullptr, nullptr));
    char noPassPhrase[] = "";
    // Without a callback OpenSSL takes the last argument as the pass phrase; a null there would
    // make it prompt on the terminal for an encrypted key.
    const OpenSslPtr<EVP_PKEY, EVP_PKEY_free> key(
        PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, noPassPhrase));
    const bool matches = certificate && key && X509_check_private_key(certificate.get(), key.get()) == 1;
    // Nothing of a failed check may linger for the next OpenSSL user of this thread.
    ERR_clear_error();
    return matches;
}
