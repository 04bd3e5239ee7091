#pragma once

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QString>
#include <QTemporaryDir>

// A self-signed certificate for 127.0.0.1 with its key, and a second key that belongs to no
// certificate, made with openssl once per test binary.
class TlsFiles
{
public:
    static TlsFiles &instance()
    {
        static TlsFiles files;
        return files;
    }
    QString certificatePath() const { return m_dir.filePath("server.crt"); }
    QString keyPath() const { return m_dir.filePath("server.key"); }
    QString otherKeyPath() const { return m_dir.filePath("other.key"); }
    QSslCertificate certificate() const
    {
        QFile file(certificatePath());
        file.open(QIODevice::ReadOnly);
        return QSslCertificate(file.readAll(), QSsl::Pem);
    }
    bool ok() const { return m_ok; }

private:
    TlsFiles()
    {
        m_ok = run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                    "subjectAltName=IP:127.0.0.1", "-keyout", keyPath(), "-out", certificatePath()})
               && run({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", otherKeyPath()});
    }
    static bool run(const QStringList &arguments)
    {
        QProcess openssl;
        openssl.start("openssl", arguments);
        return openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit
               && openssl.exitCode() == 0;
    }

    QTemporaryDir m_dir;
    bool m_ok = false;
};
