// Real servers on 127.0.0.1 for the update tests: the web root and the FTP
// server are small Python programs (Debian's python3 with pyftpdlib) that
// bind a free port and print it; each is stopped when its object goes.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <netinet/in.h>
#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <string>

#include "update/ftpdownload.h"
#include "support/eventwait.h"
#include "update/marker.h"

namespace harvel::test {

// The time limits of the transfers in the tests that are not about them:
// none runs out before a test's own bound of a wait, so a loaded
// machine cannot turn a slow answer of a server into a failure. The tests
// of the limits set short ones of their own, against a server that never
// answers.
inline constexpr update::MarkerLimits kPatientMarkerLimits{kEventWaitMs, kEventWaitMs};
inline constexpr update::FtpLimits kPatientFtpLimits{kEventWaitMs / 1000, kEventWaitMs / 1000};

class ServerProcess {
public:
    ServerProcess(const QString& script, const QStringList& args) {
        process_.setProgram("/usr/bin/python3");
        process_.setArguments(QStringList{QStringLiteral(HARVEL_SOURCE_DIR "/tests/main/update/servers/") + script} +
                              args);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start();
        if (!process_.waitForStarted(kEventWaitMs)) return;
        while (!process_.canReadLine() && process_.waitForReadyRead(kEventWaitMs)) {
        }
        port_ = process_.readLine().trimmed().toInt();
    }
    ~ServerProcess() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    int port() const { return port_; }
    QString base() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

private:
    QProcess process_;
    int port_ = 0;
};

// A listening socket that never answers: connections are accepted by the
// system and then left waiting until the server stops.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) == 0 && ::listen(fd_, 8) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { stop(); }
    int port() const { return port_; }
    // Stops listening: a connection left waiting is reset, a new one refused.
    void stop() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A port nothing listens on (taken free from the system, then released).
inline int closedPort() {
    SilentServer s;
    return s.port();
}

inline QString randomWord(int length = 12) {
    static const char letters[] = "abcdefghijkmnopqrstuvwxyz23456789";
    QString out;
    for (int i = 0; i < length; ++i) out += QChar(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return out;
}

inline QByteArray randomBytes(int size) {
    QByteArray bytes(size, '\0');
    for (char& c : bytes) c = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An Ed25519 key pair made for the test, and detached signatures with it.
struct SigningKey {
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secretKey{};
    SigningKey() {
        if (sodium_init() >= 0) crypto_sign_keypair(publicKey.data(), secretKey.data());
    }
    // The key pair of a fixed seed (crypto_sign_SEEDBYTES bytes).
    explicit SigningKey(const unsigned char* seed) {
        if (sodium_init() >= 0) crypto_sign_seed_keypair(publicKey.data(), secretKey.data(), seed);
    }
    QByteArray sign(const QByteArray& bytes) const {
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size()),
                             secretKey.data());
        return signature;
    }
    std::string hex() const {
        static const char* digits = "0123456789abcdef";
        std::string out;
        for (unsigned char c : publicKey) {
            out += digits[c >> 4];
            out += digits[c & 15];
        }
        return out;
    }
};

}  // namespace harvel::test
