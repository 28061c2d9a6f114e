// The live heart-rate link: after open() it listens for UDP datagrams of one
// sender ("speed:heart rate" each, "utloggad" at the end); every sample is
// stored and announced as it arrives, and the end of the transmission
// reduces the stored series to six steps.
//
// The link owns the socket and the datagram rules; the window's panel opens
// and closes it, and the main window draws the samples and writes the steps,
// told by the signals below. The socket is a plain IPv4 UDP socket watched by
// a QSocketNotifier, so the link needs no more of Qt than its core.
#pragma once

#include <QObject>
#include <cstdint>
#include <vector>

#include "hrinput/live.h"
#include "hrinput/steps.h"

class QSocketNotifier;

namespace harvel::hrinput {

// The port the sender sends to.
constexpr quint16 kLivePort = 20002;

// The six steps of a finished transmission: pace and heart rate per row (the
// lactate text of a row is not used: the grid keeps its heart-rate-only
// lactates). A pace that can't be written ends the rows; `complete` is then
// false and no calculation is to follow.
struct LiveSteps {
    std::vector<TestStep> rows;
    bool complete = true;
};

class LiveLink : public QObject {
    Q_OBJECT
public:
    // `port` 0 takes any free port (tests); the link listens on IPv4.
    explicit LiveLink(SampleStore& samples, QObject* parent = nullptr, quint16 port = kLivePort);
    ~LiveLink() override;

    // Binds the socket afresh (forgetting the sender) and answers what the
    // panel shows: this computer's IPv4 address, or that the port is in use.
    QString open();
    // The port the next open() binds (0: any free port).
    void setPort(quint16 port) { port_ = port; }
    void close();
    bool listening() const;
    quint16 localPort() const;  // the bound port, 0 while not listening

signals:
    // A datagram of the sender arrived: "Vexlo   <sender address>".
    void senderShown(const QString& caption);
    void sampleReceived(float speed, float heartRate);
    // "utloggad" with a usable series.
    void stepsReady(const harvel::hrinput::LiveSteps& steps);

private:
    void readDatagrams();
    void endTransmission();

    SampleStore& samples_;
    quint16 port_;
    int socket_ = -1;                      // the bound socket, -1 while not listening
    QSocketNotifier* readable_ = nullptr;  // made by the first open()
    bool haveSender_ = false;
    std::uint32_t senderAddress_ = 0;  // IPv4, network byte order
    std::uint16_t senderPort_ = 0;     // network byte order
};

}  // namespace harvel::hrinput
