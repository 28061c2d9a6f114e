#include "protocol/engineswitches.h"

#include <array>

namespace tutorel {

namespace {

// A switch of the viewer's with its value; a list switch adds its entries
// to the user's own.
struct OwnSwitch {
    const char* name;
    const char* value;
    bool list;
};

// A real-time peer connection sends nothing over UDP (no host, STUN or TURN
// candidate) and opens no multicast name socket for its candidates; no name
// resolves, an address written in digits included (so no TURN over TCP, no
// QUIC connection, no prefetched name); pages and their workers have no
// QUIC transport, and no shared worker (whose requests the request guard
// does not see). What these lists turn off, the user's text cannot turn on.
constexpr std::array<OwnSwitch, 4> kOwnSwitches{{
    {"force-webrtc-ip-handling-policy", "disable_non_proxied_udp", false},
    {"host-resolver-rules", "MAP * ~NOTFOUND", false},
    {"disable-blink-features", "WebTransport,SharedWorker", true},
    {"disable-features", "WebRtcHideLocalIpsWithMdns", true},
}};

// The name of the switch a part is (the engine takes "--" and "-" before a
// name, and the name up to "="), or empty when it is none.
QString switchName(const QString& part, QString* value) {
    const QString trimmed = part.trimmed();
    qsizetype start = 0;
    if (trimmed.startsWith(QLatin1String("--"))) start = 2;
    else if (trimmed.startsWith(u'-')) start = 1;
    else return {};
    const qsizetype equals = trimmed.indexOf(u'=', start);
    if (value) *value = equals < 0 ? QString() : trimmed.mid(equals + 1);
    return trimmed.mid(start, equals < 0 ? -1 : equals - start);
}

QString quoted(const QString& part) { return u'"' + part + u'"'; }

// The list switch that turns on what `disabling` turns off. The engine lets
// an entry turned on win over the same entry turned off for features, so
// the user's may not name the viewer's.
QString enablingOf(const char* disabling) {
    const QString name = QLatin1String(disabling);
    return name.startsWith(QLatin1String("disable-")) ? QStringLiteral("enable-") + name.mid(8) : QString();
}

// The feature an entry of a list names: "Name", "Name<Trial" or
// "Name:param/value" (a "*" before it, the engine's own mark, left aside).
QString featureOf(QString entry) {
    if (entry.startsWith(u'*')) entry.remove(0, 1);
    for (const QChar end : {u'<', u':'})
        if (const qsizetype at = entry.indexOf(end); at >= 0) entry.truncate(at);
    return entry.trimmed();
}

// `part` without the entries that turn on one of the viewer's features
// turned off; the part as it stands when it is no such switch.
QString withoutEnabledOwnFeatures(const QString& part) {
    QString value;
    const QString name = switchName(part, &value);
    if (name.isEmpty()) return part;
    for (const OwnSwitch& own : kOwnSwitches) {
        if (!own.list || name != enablingOf(own.name)) continue;
        const QStringList ownFeatures = QString::fromLatin1(own.value).split(u',');
        QStringList kept;
        for (const QString& entry : value.split(u',', Qt::SkipEmptyParts))
            if (!ownFeatures.contains(featureOf(entry))) kept << entry;
        return QStringLiteral("--%1=%2").arg(name, kept.join(u','));
    }
    return part;
}

}  // namespace

EngineText splitEngineText(const QString& text) {
    EngineText result;
    QString part;
    bool inPart = false;
    bool inQuotes = false;
    for (const QChar c : text) {
        if (c == u'"') {
            inQuotes = !inQuotes;
            inPart = true;
        } else if (c == u' ' && !inQuotes) {
            if (inPart) result.parts << withoutEnabledOwnFeatures(part);
            part.clear();
            inPart = false;
        } else {
            part += c;
            inPart = true;
        }
    }
    // The engine drops an empty part at the end.
    if (!part.isEmpty() && !inQuotes) result.parts << withoutEnabledOwnFeatures(part);
    result.unpairedQuote = inQuotes;
    return result;
}

EngineSwitches engineSwitches(const std::optional<QString>& userText) {
    EngineSwitches result;
    QStringList parts;
    if (userText) {
        const EngineText text = splitEngineText(*userText);
        if (text.unpairedQuote) {
            result.refusal = QStringLiteral("it has a double quote without its pair");
        } else {
            for (const QString& part : text.parts)
                if (part.trimmed() == QLatin1String("--"))
                    result.refusal = QStringLiteral("it ends the engine's switches with \"--\"");
        }
        if (result.refusal.isEmpty())
            for (const QString& part : text.parts) parts << withoutEnabledOwnFeatures(part);
    }
    QStringList variable;
    for (const QString& part : std::as_const(parts)) variable << quoted(part);
    for (const OwnSwitch& own : kOwnSwitches) {
        QString value = QLatin1String(own.value);
        if (own.list) {
            // The engine reads the last of the user's; its entries stay.
            QString users;
            for (const QString& part : std::as_const(parts))
                if (QString v; switchName(part, &v) == QLatin1String(own.name)) users = v;
            if (!users.isEmpty()) value = users + u',' + value;
        }
        variable << quoted(QStringLiteral("--%1=%2").arg(QLatin1String(own.name), value));
    }
    result.variable = variable.join(u' ');
    return result;
}

}  // namespace tutorel
