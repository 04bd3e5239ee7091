#include "casename.h"
#include "categorylogcapture.h"
#include "nettestsupport.h"
#include "serverfixture.h"
#include "tempappdir.h"
#include "tlsfiles.h"
#include "qtmessageguard.h"

#include <QFile>
#include <QSslSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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

TEST_F(TlsServer, EachConnectionIsLoggedAsATlsOne)
{
    const CategoryLogCapture log("hx.net", QtDebugMsg);
    start();
    FrameClient client(TlsFiles::instance().certificate());
    ASSERT_TRUE(client.connectTo(port));
    const QStringList accepted = log.texts(QtDebugMsg).filter(QStringLiteral("connectd"));
    ASSERT_EQ(accepted.size(), 1);
    EXPECT_TRUE(accepted.front().endsWith(QStringLiteral(" connectd using SSL."))) << accepted.front().toStdString();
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

TEST_F(TlsServer, HandshakeNotDoneInTimeEndsTheConnectionWithALogLine)
{
    param.network.tlsHandshakeTimeoutMs = 300;
    param.network.bindTimeoutMs = 60000;
    start();
    QtMessageGuard guard({"never watched"});
    FrameClient silent;   // connects in plain TCP and says nothing
    ASSERT_TRUE(silent.connectTo(port));
    ASSERT_TRUE(silent.waitForDisconnect());
    ASSERT_TRUE(waitUntil([&] { return nq()->session_count() == 0; }));
    EXPECT_EQ(guard.messages().filter("TLS handshake not done within 300 ms").size(), 1)
        << guard.messages().join('\n').toStdString();
}

TEST_F(TlsServer, FailedHandshakeIsLogged)
{
    start();
    QtMessageGuard guard({"never watched"});
    FrameClient plain;
    ASSERT_TRUE(plain.connectTo(port));
    plain.heartbeat("plain");
    ASSERT_TRUE(plain.waitForDisconnect());
    EXPECT_TRUE(waitUntil([&] { return !guard.messages().filter("TLS handshake failed").isEmpty(); }))
        << guard.messages().join('\n').toStdString();
}

// A key of another certificate made the server listen and then hang every handshake, silently.
TEST(TlsKeyCheck, KeyOfAnotherCertificateMeansNoListeningAndACriticalLine)
{
    ASSERT_TRUE(TlsFiles::instance().ok());
    TcpServerParam param;
    param.host = "127.0.0.1";
    param.port = 0;
    param.useSsl = true;
    param.network.tlsCertificate = TlsFiles::instance().certificatePath();
    param.network.tlsKey = TlsFiles::instance().otherKeyPath();
    QtMessageGuard guard({"never watched"});
    hxTcpServer server(param);
    EXPECT_FALSE(server.IStartServer());
    EXPECT_FALSE(server.server()->isListening());
    EXPECT_EQ(guard.messages().filter("does not belong to the certificate").size(), 1)
        << guard.messages().join('\n').toStdString();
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
