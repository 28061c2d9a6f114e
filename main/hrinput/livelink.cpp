#include "hrinput/livelink.h"

#include <QLabel>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QPushButton>
#include <QUdpSocket>

namespace harvel::hrinput {
namespace {

// Designer twips to pixels, 15 a pixel.
constexpr int px(int twips) { return (twips + 7) / 15; }

QString localIpv4Address() {
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
    return QHostAddress(QHostAddress::LocalHost).toString();
}

}  // namespace

LiveLinkPanel::LiveLinkPanel(SampleStore& samples, QWidget* parent, quint16 port)
    : QGroupBox(parent), samples_(samples), port_(port) {
    setObjectName("SSFrame3");
    setTitle("Local Ip              Remote Ip                     ");
    setGeometry(px(180), px(240), px(3945), px(1245));
    localAddress_ = new QLabel(this);
    localAddress_->setObjectName("Label20");
    localAddress_->setGeometry(px(90), px(300), px(1755), px(315));
    localAddress_->setFrameShape(QFrame::Box);
    localAddress_->setAutoFillBackground(true);
    QPalette white = localAddress_->palette();
    white.setColor(QPalette::Window, Qt::white);
    localAddress_->setPalette(white);
    connectButton_ = new QPushButton(this);
    connectButton_->setObjectName("Command2");
    connectButton_->setText("Connect");
    connectButton_->setGeometry(px(90), px(720), px(1215), px(375));
    closeButton_ = new QPushButton(this);
    closeButton_->setObjectName("Command3");
    closeButton_->setText("Close");
    closeButton_->setGeometry(px(1440), px(720), px(1215), px(375));
    socket_ = new QUdpSocket(this);
    socket_->setObjectName("Winsock1");

    connect(connectButton_, &QPushButton::clicked, this, &LiveLinkPanel::connectLink);
    connect(closeButton_, &QPushButton::clicked, this, &LiveLinkPanel::closeLink);
    connect(socket_, &QUdpSocket::readyRead, this, &LiveLinkPanel::readDatagrams);
}

LiveLinkPanel::~LiveLinkPanel() = default;

bool LiveLinkPanel::listening() const { return socket_->state() == QAbstractSocket::BoundState; }

quint16 LiveLinkPanel::localPort() const { return listening() ? socket_->localPort() : 0; }

void LiveLinkPanel::connectLink() {
    socket_->close();
    haveSender_ = false;
    if (socket_->bind(QHostAddress::AnyIPv4, port_))
        localAddress_->setText(localIpv4Address());
    else
        localAddress_->setText(QString("Port %1 in use").arg(port_));
    emit linkOpened();
}

void LiveLinkPanel::closeLink() {
    socket_->close();
    hide();
}

void LiveLinkPanel::readDatagrams() {
    while (socket_->state() == QAbstractSocket::BoundState && socket_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_->receiveDatagram();
        if (haveSender_ && (datagram.senderAddress() != senderAddress_ || datagram.senderPort() != senderPort_))
            continue;
        const QByteArray bytes = datagram.data();
        const Datagram d = readDatagram(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        if (d.kind == Datagram::ignored) continue;
        if (!haveSender_) {
            haveSender_ = true;
            senderAddress_ = datagram.senderAddress();
            senderPort_ = quint16(datagram.senderPort());
        }
        emit senderShown("Vexlo   " + senderAddress_.toString());
        hide();
        if (d.kind == Datagram::end) {
            endTransmission();
            return;
        }
        if (samples_.add({d.speed, d.heartRate})) emit sampleReceived(d.speed, d.heartRate);
    }
}

void LiveLinkPanel::endTransmission() {
    socket_->close();
    const auto picks = samples_.endTransmission();
    if (!picks) return;
    LiveSteps steps;
    for (const Sample& s : *picks) {
        const auto row = gridRow(0.1f, s.heartRate, s.speed);
        if (!row) {
            steps.complete = false;
            break;
        }
        steps.rows.push_back(*row);
    }
    emit stepsReady(steps);
}

}  // namespace harvel::hrinput
