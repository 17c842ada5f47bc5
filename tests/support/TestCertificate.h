/*
 * Runs the openssl program once to make a short-lived key and certificate, loads both into memory
 * and hands them out as a server configuration. The constructor does all the work and leaves a
 * failure text if a step goes wrong, so isValid() is to be asked before the rest is used. A client
 * in the same process accepts the server only after trust() has been called.
 */
#pragma once

// A self-signed certificate for 127.0.0.1 made for one test run with the openssl program,
// header-only. Link Qt6::Network.
//
//     testsupport::TestCertificate certificate;
//     QVERIFY2(certificate.isValid(), qPrintable(certificate.failure()));
//     testsupport::TestHttpServer server(certificate.serverConfiguration());
//     testsupport::TestCertificate::trust(certificate.certificate()); // clients accept it

#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TestCertificate final {
public:
    TestCertificate()
    {
        // Each failing step sets m_failure before it returns, because isValid() knows only whether
        // that text is empty.
        if (!m_dir.isValid()) {
            m_failure = QStringLiteral("no temporary folder");
            return;
        }
        const QString keyPath = m_dir.filePath(QStringLiteral("key.pem"));
        const QString certificatePath = m_dir.filePath(QStringLiteral("certificate.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                       "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                       "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout", keyPath, "-out",
                       certificatePath});
        // Blocks for up to 30 seconds; waitForFinished also returns false when the program can't
        // be started, for example because it is not installed.
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
            m_failure = QStringLiteral("openssl failed: ") + openssl.errorString() +
                        QString::fromLocal8Bit(openssl.readAllStandardError());
            return;
        }
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(certificatePath);
        QFile keyFile(keyPath);
        if (certificates.size() != 1 || !keyFile.open(QIODevice::ReadOnly)) {
            m_failure = QStringLiteral("openssl wrote no certificate");
            return;
        }
        m_certificate = certificates.first();
        // The algorithm has to match the "ec" given to -newkey; a mismatch yields a null key,
        // caught next.
        m_key = QSslKey(keyFile.readAll(), QSsl::Ec);
        if (m_key.isNull()) {
            m_failure = QStringLiteral("the key does not load");
        }
    }

    bool isValid() const { return m_failure.isEmpty(); }
    const QString& failure() const { return m_failure; }
    const QSslCertificate& certificate() const { return m_certificate; }

    QSslConfiguration serverConfiguration() const
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(m_certificate);
        configuration.setPrivateKey(m_key);
        // The server asks its clients for no certificate; how clients check the server is
        // unaffected.
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        return configuration;
    }

    // Makes every TLS client of the process that starts from now on accept the certificate,
    // as a system certificate would be.
    static void trust(const QSslCertificate& certificate)
    {
        // Extends the current default instead of replacing it, so authorities added earlier stay.
        // The default belongs to the whole process and nothing here takes the certificate out
        // again.
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(configuration);
    }

private:
    // Deletes the PEM files along with this object; configurations already handed out keep
    // working, as they carry the loaded certificate and key.
    QTemporaryDir m_dir;
    QString m_failure;
    QSslCertificate m_certificate;
    QSslKey m_key;
};

} // namespace testsupport
