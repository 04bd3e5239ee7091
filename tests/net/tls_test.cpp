#include "casename.h"
#include "nettestsupport.h"
#include "serverfixture.h"
#include "tempappdir.h"

#include <QFile>
#include <QProcess>
#include <QSslSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A self-signed certificate for 127.0.0.1 and its key, made once per test binary.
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
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                                  "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", keyPath(),
                                  "-out", certificatePath()});
        m_ok = openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit &&
               openssl.exitCode() == 0;
    }
    QTemporaryDir m_dir;
    bool m_ok = false;
};

class TlsServer : public ServerFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TlsFiles::instance().ok()) << "openssl could not make a certificate";
        param.useSsl = true;
        param.network.tlsCertificate = TlsFiles::instance().certificatePath();
        param.network.tlsKey = TlsFiles::instance().keyPath();
    }
};

TEST_F(TlsServer, RoundTripOverTls12OrLater)
{
    start();
    FrameClient client(TlsFiles::instance().certificate());
    ASSERT_TRUE(client.connectTo(port));
    auto *tls = static_cast<QSslSocket *>(client.socket());
    const QSsl::SslProtocol used = tls->sessionProtocol();
    EXPECT_TRUE(used == QSsl::TlsV1_2 || used == QSsl::TlsV1_3) << int(used);

    client.heartbeat("secure");
    ASSERT_TRUE(waitUntil([&] { return boundSession("secure") != 0; }));
    client.send({{"cmd", "轮毂"}});
    ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received.front(), qMakePair(QStringLiteral("secure"), QJsonObject{{"cmd", "轮毂"}}));
    sendTo("secure", {{"cmd", "triggerAck"}});
    ASSERT_TRUE(client.waitForBodies(1));
    EXPECT_EQ(client.bodies().front(), (QJsonObject{{"cmd", "triggerAck"}}));
}

TEST_F(TlsServer, PlainClientGetsNoSessionOnATlsServer)
{
    start();
    FrameClient plain;
    ASSERT_TRUE(plain.connectTo(port));
    plain.heartbeat("plain");
    plain.send({{"cmd", "trigerCam"}});
    ASSERT_TRUE(plain.waitForDisconnect());
    EXPECT_TRUE(received.isEmpty());
    EXPECT_EQ(boundSession("plain"), 0);
}

TEST_F(TlsServer, RelativeFilePathsLieInTheApplicationDirectory)
{
    TempAppDir appDir;
    QFile::copy(TlsFiles::instance().certificatePath(), appDir.makeDir("user") + "/hxssl.crt");
    QFile::copy(TlsFiles::instance().keyPath(), appDir.filePath("user/hxssl.key"));
    param.network.tlsCertificate = "user/hxssl.crt";
    param.network.tlsKey = "user/hxssl.key";
    start();
    FrameClient client(TlsFiles::instance().certificate());
    EXPECT_TRUE(client.connectTo(port));
}

struct UnusableCase
{
    const char *name;
    QByteArray certificate;   // empty: no file
    QByteArray key;
};

void PrintTo(const UnusableCase &c, std::ostream *os)
{
    *os << c.name;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

class UnusableTls : public testing::TestWithParam<UnusableCase>
{
};

TEST_P(UnusableTls, ServerDoesNotListen)
{
    ASSERT_TRUE(TlsFiles::instance().ok());
    const UnusableCase &c = GetParam();
    QTemporaryDir dir;
    TcpServerParam param;
    param.host = "127.0.0.1";
    param.port = 0;
    param.useSsl = true;
    param.network.tlsCertificate = dir.filePath("c.pem");
    param.network.tlsKey = dir.filePath("k.pem");
    const QByteArray certificate =
        c.certificate == "good" ? fileBytes(TlsFiles::instance().certificatePath()) : c.certificate;
    const QByteArray key = c.key == "good" ? fileBytes(TlsFiles::instance().keyPath()) : c.key;
    for (const auto &[path, bytes] : {std::pair{param.network.tlsCertificate, certificate}, std::pair{param.network.tlsKey, key}}) {
        if (bytes.isEmpty())
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    hxTcpServer server(param);
    EXPECT_FALSE(server.IStartServer());
    EXPECT_FALSE(server.server()->isListening());
}

INSTANTIATE_TEST_SUITE_P(Table, UnusableTls,
                         testing::Values(UnusableCase{"no_certificate_file", "", "good"},
                                         UnusableCase{"no_key_file", "good", ""},
                                         UnusableCase{"certificate_not_pem", "not a certificate", "good"},
                                         UnusableCase{"key_not_pem", "good", "-----BEGIN PRIVATE KEY-----\nAAAA\n"
                                                                             "-----END PRIVATE KEY-----\n"}),
                         CaseName());

TEST(UnusableTlsDefaults, MissingResourcesMeanNoListeningNotPlainSessions)
{
    TcpServerParam param;   // ":/hxssl.crt" and ":/hxssl.key", which this binary does not carry
    param.host = "127.0.0.1";
    param.port = 0;
    param.useSsl = true;
    hxTcpServer server(param);
    EXPECT_FALSE(server.IStartServer());
}

} // namespace
