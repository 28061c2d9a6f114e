#include "hrinput/livelink.h"

#include <QSocketNotifier>
#include <arpa/inet.h>
#include <cerrno>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace harvel::hrinput {
namespace {

QString dottedAddress(std::uint32_t address) {
    in_addr a{};
    a.s_addr = address;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return QString::fromLatin1(text);
}

bool isLoopback(std::uint32_t address) { return (ntohl(address) >> 24) == 127; }

// The first IPv4 address of an interface that is up and not a loopback
// address, or 127.0.0.1 when there is none.
QString localIpv4Address() {
    ifaddrs* interfaces = nullptr;
    QString found;
    if (getifaddrs(&interfaces) == 0) {
        for (const ifaddrs* i = interfaces; i && found.isEmpty(); i = i->ifa_next) {
            if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP)) continue;
            const std::uint32_t address = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr;
            if (!isLoopback(address)) found = dottedAddress(address);
        }
        freeifaddrs(interfaces);
    }
    return found.isEmpty() ? QStringLiteral("127.0.0.1") : found;
}

// The largest payload of an IPv4 UDP datagram, and one byte more.
constexpr std::size_t kDatagramBuffer = 65508;

}  // namespace

LiveLink::LiveLink(SampleStore& samples, QObject* parent, quint16 port)
    : QObject(parent), samples_(samples), port_(port) {
    // The link is the window's datagram control; its socket is made by the
    // first open().
    setObjectName("Winsock1");
}

LiveLink::~LiveLink() { close(); }

bool LiveLink::listening() const { return socket_ >= 0; }

quint16 LiveLink::localPort() const {
    if (!listening()) return 0;
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    if (getsockname(socket_, reinterpret_cast<sockaddr*>(&bound), &length) != 0) return 0;
    return ntohs(bound.sin_port);
}

QString LiveLink::open() {
    close();
    haveSender_ = false;
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    any.sin_port = htons(port_);
    if (socket < 0 || ::bind(socket, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
        if (socket >= 0) ::close(socket);
        return QString("Port %1 in use").arg(port_);
    }
    socket_ = socket;
    if (!readable_) {
        readable_ = new QSocketNotifier(QSocketNotifier::Read, this);
        connect(readable_, &QSocketNotifier::activated, this, &LiveLink::readDatagrams);
    }
    readable_->setSocket(socket_);
    readable_->setEnabled(true);
    return localIpv4Address();
}

void LiveLink::close() {
    if (readable_) readable_->setEnabled(false);
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
}

void LiveLink::readDatagrams() {
    // The notifier rests while the waiting datagrams are read, so that a
    // receiver of the signals that waits for events does not come back here.
    readable_->setEnabled(false);
    const int reading = socket_;
    std::vector<char> bytes(kDatagramBuffer);
    while (socket_ >= 0 && socket_ == reading) {
        sockaddr_in sender{};
        socklen_t length = sizeof sender;
        const ssize_t n = ::recvfrom(socket_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&sender), &length);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;  // nothing more waiting (or a late error of an earlier send: nothing to read)
        }
        if (haveSender_ && (sender.sin_addr.s_addr != senderAddress_ || sender.sin_port != senderPort_)) continue;
        // Every datagram that is read names its sender, a sample or not.
        const Datagram d = readDatagram(std::string_view(bytes.data(), std::size_t(n)));
        if (d.kind == Datagram::TooLong) continue;
        if (!haveSender_) {
            haveSender_ = true;
            senderAddress_ = sender.sin_addr.s_addr;
            senderPort_ = sender.sin_port;
        }
        emit senderShown("Vexlo   " + dottedAddress(senderAddress_));
        if (d.kind == Datagram::End) {
            endTransmission();
            return;
        }
        if (d.kind == Datagram::Sample && samples_.add({d.speed, d.heartRate}))
            emit sampleReceived(d.speed, d.heartRate);
    }
    if (socket_ >= 0) readable_->setEnabled(true);
}

void LiveLink::endTransmission() {
    close();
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
