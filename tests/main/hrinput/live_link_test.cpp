// The live link over a real UDP socket: a sender on 127.0.0.1 sends samples
// and "utloggad"; the link stores, announces and reduces them.
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QUdpSocket>
#include <QtTest>
#include <algorithm>
#include <random>

#include "hrinput/livelink.h"
#include "support/waits.h"

using namespace harvel::hrinput;
using harvel::TestStep;
using harvel::test::kEventWaitMs;

Q_DECLARE_METATYPE(harvel::hrinput::LiveSteps)

namespace {

// A sender bound to its own port on 127.0.0.1.
struct Sender {
    QUdpSocket socket;
    explicit Sender() { socket.bind(QHostAddress::LocalHost, 0); }
    void send(const QByteArray& text, quint16 port) { socket.writeDatagram(text, QHostAddress::LocalHost, port); }
};

}  // namespace

class LiveLinkTest : public QObject {
    Q_OBJECT

private slots:
    // Eleven samples 4..9 m/s in shuffled order, then "utloggad": the six
    // steps 4, 5, 6, 7, 8, 9 m/s. A second sender is not listened to; the
    // end closes the socket.
    void elevenSamplesThenTheEndGiveSixSteps() {
        SampleStore samples;
        LiveLink link(samples, nullptr, 0);
        QCOMPARE(link.objectName(), QString("Winsock1"));
        QVERIFY(!link.findChild<QSocketNotifier*>());  // no socket until the link is opened
        QVERIFY(!link.listening());
        link.close();
        QSignalSpy shown(&link, &LiveLink::senderShown);
        QSignalSpy received(&link, &LiveLink::sampleReceived);
        QSignalSpy ready(&link, &LiveLink::stepsReady);
        QVERIFY(!link.open().isEmpty());
        QVERIFY(link.findChild<QSocketNotifier*>());
        QVERIFY(link.listening());
        const quint16 port = link.localPort();
        QVERIFY(port != 0);

        std::vector<std::pair<double, int>> sent;
        for (int i = 0; i <= 10; ++i) sent.push_back({4 + 0.5 * i, 140 + 6 * i});
        std::shuffle(sent.begin(), sent.end(), std::mt19937(3));
        Sender first, second;
        for (std::size_t i = 0; i < sent.size(); ++i) {
            first.send(QByteArray::number(sent[i].first) + ":" + QByteArray::number(sent[i].second), port);
            QTRY_COMPARE_WITH_TIMEOUT(received.size(), int(i) + 1, kEventWaitMs);
            if (i == 0) second.send("1:99", port);
        }
        second.send("2:98", port);
        QCOMPARE(shown.size(), 11);
        QCOMPARE(shown[0][0].toString(), QString("Vexlo   127.0.0.1"));
        first.send("utloggad", port);
        QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 1, kEventWaitMs);
        QCOMPARE(received.size(), 11);
        QCOMPARE(samples.count(), 11);
        const auto steps = ready[0][0].value<LiveSteps>();
        QVERIFY(steps.complete);
        QStringList paces, heartRates;
        for (const TestStep& r : steps.rows) {
            paces << QString::fromStdString(r.speed);
            heartRates << QString::fromStdString(r.heartRate);
        }
        QCOMPARE(paces, QStringList({"4.1", "3.2", "2.47", "2.23", "2.05", "1.51"}));
        QCOMPARE(heartRates, QStringList({"140", "152", "164", "176", "188", "200"}));
        QVERIFY(!link.listening());
    }

    // A datagram that holds no sample (empty, without ":", a speed beyond
    // single precision, a heart rate beyond 32767) stores nothing but still
    // names the sender; one over 64 bytes is not read at all. A side that
    // does not begin with a number reads as 0.
    void datagramsStoreOnlySamples() {
        SampleStore samples;
        LiveLink link(samples, nullptr, 0);
        link.open();
        QSignalSpy shown(&link, &LiveLink::senderShown);
        QSignalSpy received(&link, &LiveLink::sampleReceived);
        Sender sender;
        for (const QByteArray& bad : {QByteArray(65507, 'x'), QByteArray(), QByteArray("7.5152"),
                                      QByteArray(50, '9') + ":80", QByteArray("5:99999")})
            sender.send(bad, link.localPort());
        for (const QByteArray& sample : {QByteArray("abc:150"), QByteArray("7.5:"), QByteArray("6.2:140")})
            sender.send(sample, link.localPort());
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 3, kEventWaitMs);
        const std::pair<float, float> expected[] = {{0, 150}, {7.5f, 0}, {6.2f, 140}};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(received[i][0].toFloat(), expected[i].first);
            QCOMPARE(received[i][1].toFloat(), expected[i].second);
        }
        QCOMPARE(samples.count(), 3);
        QCOMPARE(shown.size(), 7);
    }

    void closeClosesTheSocket() {
        SampleStore samples;
        LiveLink link(samples, nullptr, 0);
        link.open();
        QVERIFY(link.listening());
        link.close();
        QVERIFY(!link.listening());
        QCOMPARE(link.localPort(), quint16(0));
    }

    // The real port; skipped when something else holds it.
    void listensOnPort20002() {
        {
            QUdpSocket probe;
            if (!probe.bind(QHostAddress::AnyIPv4, kLivePort)) QSKIP("port 20002 is busy");
        }
        SampleStore samples;
        LiveLink link(samples);
        link.open();
        QCOMPARE(link.localPort(), kLivePort);
        QSignalSpy received(&link, &LiveLink::sampleReceived);
        Sender sender;
        sender.send("7.5:152", kLivePort);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, kEventWaitMs);

        LiveLink busy(samples);
        QCOMPARE(busy.open(), QString("Port 20002 in use"));
        QVERIFY(!busy.listening());
    }
};

QTEST_MAIN(LiveLinkTest)
#include "live_link_test.moc"
