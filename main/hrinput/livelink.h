// The live heart-rate link's panel: "Connect" listens for UDP datagrams of
// one sender ("speed:heart rate" each, "utloggad" at the end), every sample
// is stored and announced as it arrives, and the end of the transmission
// reduces the stored series to six steps.
//
// The panel owns the socket and the datagram rules; the main window draws
// the samples and writes the steps, told by the signals below.
#pragma once

#include <QGroupBox>
#include <QHostAddress>
#include <vector>

#include "hrinput/live.h"
#include "hrinput/steps.h"

class QLabel;
class QPushButton;
class QUdpSocket;

namespace harvel::hrinput {

// The port the sender sends to.
constexpr quint16 kLivePort = 20002;

// The six steps of a finished transmission: pace and heart rate per row (the
// lactate text of a row is not used: the grid keeps its heart-rate-only
// lactates). A pace that can't be written ends the rows; `complete` is then
// false and no calculation is to follow.
struct LiveSteps {
    std::vector<GridRow> rows;
    bool complete = true;
};

class LiveLinkPanel : public QGroupBox {
    Q_OBJECT
public:
    // `port` 0 takes any free port (tests); the link listens on IPv4.
    explicit LiveLinkPanel(SampleStore& samples, QWidget* parent = nullptr, quint16 port = kLivePort);
    ~LiveLinkPanel() override;

    void connectLink();  // "Connect"
    void closeLink();    // "Close": closes the socket and hides the panel
    bool listening() const;
    quint16 localPort() const;  // the bound port, 0 while not listening

signals:
    // Connect has run (bound or not): the main window prepares the live test.
    void linkOpened();
    // The first datagram of the sender arrived: "Vexlo   <sender address>".
    void senderShown(const QString& caption);
    void sampleReceived(float speed, float heartRate);
    // "utloggad" with a usable series.
    void stepsReady(const harvel::hrinput::LiveSteps& steps);

private:
    void readDatagrams();
    void endTransmission();

    SampleStore& samples_;
    quint16 port_;
    QUdpSocket* socket_ = nullptr;  // Winsock1
    QLabel* localAddress_ = nullptr;       // Label20
    QPushButton* connectButton_ = nullptr;  // Command2
    QPushButton* closeButton_ = nullptr;    // Command3
    bool haveSender_ = false;
    QHostAddress senderAddress_;
    quint16 senderPort_ = 0;
};

}  // namespace harvel::hrinput
