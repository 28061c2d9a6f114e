// The pages a browser engine shows in a process of its own (the viewer
// program, started by a test or by Help), as the engine's debugging server
// lists them. The test gives the process QTWEBENGINE_REMOTE_DEBUGGING set to
// engineDebugAddress(port); the server listens on loopback only.
#pragma once

#include <QDeadlineTimer>
#include <QDebug>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTest>
#include <QUrl>
#include <functional>
#include <memory>

#include "support/waits.h"

namespace harvel::test {

struct EnginePage {
    QUrl url;
    QString title;
};

// A loopback port that is free now, for the engine's debugging server.
inline quint16 freeLoopbackPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

inline QByteArray engineDebugAddress(quint16 port) { return "127.0.0.1:" + QByteArray::number(port); }

// The pages the server on `port` lists; none while it does not answer.
inline QList<EnginePage> enginePages(quint16 port) {
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/json/list").arg(port)));
    request.setTransferTimeout(kEventWaitMs);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, kEventWaitMs) || reply->error() != QNetworkReply::NoError)
        return {};
    QList<EnginePage> pages;
    for (const QJsonValue target : QJsonDocument::fromJson(reply->readAll()).array()) {
        const QJsonObject page = target.toObject();
        if (page.value(QLatin1String("type")).toString() == QLatin1String("page"))
            pages.append({QUrl(page.value(QLatin1String("url")).toString()), page.value(QLatin1String("title")).toString()});
    }
    return pages;
}

// Asks the server on `port` until it lists the page at `url` under
// `title`, while `running` holds; false when the bound runs out first or the
// process ends (the pages seen last are noted then).
inline bool waitForEnginePage(quint16 port, const QUrl& url, const QString& title, const std::function<bool()>& running) {
    const QDeadlineTimer bound(kEventWaitMs * 2);
    QList<EnginePage> pages;
    while (!bound.hasExpired() && running()) {
        pages = enginePages(port);
        for (const EnginePage& page : pages)
            if (page.url == url && page.title == title) return true;
        QTest::qWait(50);
    }
    for (const EnginePage& page : pages) qWarning() << "the engine shows" << page.url << page.title;
    return false;
}

}  // namespace harvel::test
