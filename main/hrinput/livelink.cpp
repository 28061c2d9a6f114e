#include "hrinput/livelink.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>

namespace harvel::hrinput {
namespace {

QString localIpv4Address() {
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
    return QHostAddress(QHostAddress::LocalHost).toString();
}

}  // namespace

LiveLink::LiveLink(SampleStore& samples, QObject* parent, quint16 port)
    : QObject(parent), samples_(samples), port_(port) {
    // The link is the window's datagram control; its socket is made by the
    // first open(), as making one costs more memory than the whole link.
    setObjectName("Winsock1");
}

LiveLink::~LiveLink() = default;

bool LiveLink::listening() const { return socket_ && socket_->state() == QAbstractSocket::BoundState; }

quint16 LiveLink::localPort() const { return listening() ? socket_->localPort() : 0; }

QString LiveLink::open() {
    if (!socket_) {
        socket_ = new QUdpSocket(this);
        connect(socket_, &QUdpSocket::readyRead, this, &LiveLink::readDatagrams);
    }
    socket_->close();
    haveSender_ = false;
    if (!socket_->bind(QHostAddress::AnyIPv4, port_)) return QString("Port %1 in use").arg(port_);
    return localIpv4Address();
}

void LiveLink::close() {
    if (socket_) socket_->close();
}

void LiveLink::readDatagrams() {
    while (socket_->state() == QAbstractSocket::BoundState && socket_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_->receiveDatagram();
        if (haveSender_ && (datagram.senderAddress() != senderAddress_ || datagram.senderPort() != senderPort_))
            continue;
        const QByteArray bytes = datagram.data();
        const Datagram d = readDatagram(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        if (d.kind == Datagram::Ignored) continue;
        if (!haveSender_) {
            haveSender_ = true;
            senderAddress_ = datagram.senderAddress();
            senderPort_ = quint16(datagram.senderPort());
        }
        emit senderShown("Vexlo   " + senderAddress_.toString());
        if (d.kind == Datagram::End) {
            endTransmission();
            return;
        }
        if (samples_.add({d.speed, d.heartRate})) emit sampleReceived(d.speed, d.heartRate);
    }
}

void LiveLink::endTransmission() {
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
