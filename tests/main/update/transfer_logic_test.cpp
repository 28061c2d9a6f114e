// The update's logic against real servers on 127.0.0.1: the marker check,
// the FTP download's states and files, the signature check, the log lines.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <atomic>
#include <vector>

#include "answeringsocket.h"
#include "servers.h"
#include "update/ftpdownload.h"
#include "update/ftpreplies.h"
#include "update/marker.h"
#include "update/signature.h"
#include "update/statelines.h"
#include "update/transferlibrary.h"

using namespace harvel::update;
using harvel::test::closedPort;
using harvel::test::kPatientFtpLimits;
using harvel::test::kPatientMarkerLimits;
using harvel::test::randomBytes;
using harvel::test::randomWord;
using harvel::test::readFile;
using harvel::test::ServerProcess;
using harvel::test::SigningKey;
using harvel::test::SilentServer;
using harvel::test::writeFile;

namespace harvel::update {
// A failing comparison names the state as the log would.
void PrintTo(TransferState state, std::ostream* out) { *out << stateLine(state, "", ""); }
}  // namespace harvel::update

// ------------------------------------------------------------ log lines

struct LineCase {
    int state;  // any number, not only a known state
    const char* expected;
};

TEST(StateLine, EveryStateHasItsText) {
    const LineCase cases[] = {
        {0, "None"},
        {1, "Resolving Host"},
        {2, "Host Resolved"},
        {3, "Connecting"},
        {4, "Connected"},
        {5, "Requesting"},
        {6, "Request Sent"},
        {7, "Receiving Response"},
        {8, "Response Received"},
        {9, "Disconnecting"},
        {10, "Disconnected"},
        {11, "Error:     530\n    Login incorrect."},
        {12, "Login incorrect."},
        {13, "State = 13"},
        {-1, "State = -1"},
    };
    for (const auto& c : cases) EXPECT_EQ(stateLine(TransferState(c.state), "530", "Login incorrect."), c.expected) << c.state;
}

// ------------------------------------------------------------ FTP address

struct UrlCase {
    const char* host;
    const char* remote;
    const char* expected;  // nullptr: refused
};

template <std::size_t N>
void expectAddresses(const UrlCase (&cases)[N],
                     std::optional<std::string> (*address)(const std::string&, const std::string&)) {
    for (const auto& c : cases) {
        const auto url = address(c.host, c.remote);
        if (c.expected) {
            EXPECT_EQ(url.value_or("(refused)"), c.expected) << c.host;
        } else {
            EXPECT_FALSE(url) << c.host << " gave " << url.value_or("");
        }
    }
}

TEST(FtpUrl, HostAndRemotePathMakeOneAddress) {
    const UrlCase cases[] = {
        {"ftp://example.org", "/www/Harvel", "ftp://example.org/%2Fwww/Harvel"},
        {"FTP://Example.org:2121/", "/www/Harvel", "ftp://Example.org:2121/%2Fwww/Harvel"},
        {"ftp://127.0.0.1", "dir/Harvel new", "ftp://127.0.0.1/dir/Harvel%20new"},
        {"ftp://[::1]:21", "/a?b#c", "ftp://[::1]:21/%2Fa%3Fb%23c"},
        {"ftp://user:secret@example.org", "/Harvel", nullptr},
        {"ftp://example.org/other/path", "/Harvel", nullptr},
        {"http://example.org", "/Harvel", nullptr},
        {"ftp://", "/Harvel", nullptr},
        {"ftp://example.org", "", nullptr},
    };
    expectAddresses(cases, ftpUrl);
}

TEST(FtpUrl, TheHostBoxMayLeaveOutTheScheme) {
    const UrlCase cases[] = {
        {"example.org", "/www/Harvel", "ftp://example.org/%2Fwww/Harvel"},
        {"Ftp://example.org", "Harvel", "ftp://example.org/Harvel"},
        {"http://example.org", "/Harvel", nullptr},  // becomes ftp://http://..., no host
        {"", "/Harvel", nullptr},
    };
    expectAddresses(cases, ftpUrlOfBoxes);
}

// ------------------------------------------------------------ signatures

TEST(PublicKeyText, OnlySixtyFourHexDigitsAreAKey) {
    const std::string good(64, 'a');
    EXPECT_TRUE(parsePublicKey(good));
    EXPECT_TRUE(parsePublicKey(std::string(32, 'F') + std::string(32, '0')));
    for (const std::string& bad : {std::string(), std::string(63, 'a'), std::string(65, 'a'), std::string(63, 'a') + "g",
                                   std::string(62, 'a') + " a"})
        EXPECT_FALSE(parsePublicKey(bad)) << bad;
    const auto key = parsePublicKey("00ff" + std::string(60, '1'));
    ASSERT_TRUE(key);
    EXPECT_EQ((*key)[0], 0x00);
    EXPECT_EQ((*key)[1], 0xff);
    EXPECT_EQ((*key)[2], 0x11);
}

TEST(PublicKeyText, TheBuildTrustsTheKeyItWasConfiguredWith) {
    EXPECT_EQ(buildTimePublicKey(), parsePublicKey(HARVEL_CONFIGURED_UPDATE_KEY));
    if (std::string(HARVEL_CONFIGURED_UPDATE_KEY).empty()) {
        EXPECT_FALSE(buildTimePublicKey());
    }
}

TEST(Signature, OnlyTheWholeFileSignedByTheTrustedKeyVerifies) {
    QTemporaryDir dir;
    const SigningKey maker, other;
    const QByteArray program = randomBytes(100000);
    const QString path = dir.filePath("HarvelX.part");
    const auto trusted = parsePublicKey(maker.hex());
    QByteArray tampered = program;
    tampered[5000] = char(tampered[5000] ^ 1);

    struct Case {
        const char* name;
        QByteArray onDisk;
        std::optional<std::string> signature;
        std::optional<PublicKey> key;
        Verdict expected;
    };
    const std::string good = maker.sign(program).toStdString();
    const Case cases[] = {
        {"good", program, good, trusted, Verdict::Verified},
        {"tampered", tampered, good, trusted, Verdict::BadSignature},
        {"truncated", program.left(99999), good, trusted, Verdict::BadSignature},
        {"longer", program + "x", good, trusted, Verdict::BadSignature},
        {"other key", program, other.sign(program).toStdString(), trusted, Verdict::BadSignature},
        {"short signature", program, good.substr(0, 63), trusted, Verdict::BadSignature},
        // The good 64 bytes with more after them are no signature either.
        {"long signature", program, good + "x", trusted, Verdict::BadSignature},
        {"signature twice", program, good + good, trusted, Verdict::BadSignature},
        {"empty signature", program, std::string(), trusted, Verdict::BadSignature},
        {"no signature", program, std::nullopt, trusted, Verdict::NoSignature},
        {"no key", program, good, std::nullopt, Verdict::NoKey},
    };
    for (const auto& c : cases) {
        writeFile(path, c.onDisk);
        EXPECT_EQ(verifyFile(path.toStdString(), c.signature, c.key), c.expected) << c.name;
        EXPECT_EQ(readFile(path), c.onDisk) << c.name << ": the check changes nothing";
    }
    EXPECT_EQ(verifyFile(dir.filePath("missing").toStdString(), good, trusted), Verdict::Unreadable);
    for (Verdict v : {Verdict::NoKey, Verdict::NoSignature, Verdict::BadSignature, Verdict::Unreadable})
        EXPECT_FALSE(verdictMessage(v).empty());
}

// ------------------------------------------------------------ marker check

TEST(MarkerCheck, PresenceOfTheMarkerIsTheAnswer) {
    QTemporaryDir root;
    writeFile(root.filePath("with/Update.txt"), "4.1\n");
    writeFile(root.filePath("empty/Update.txt"), "");
    writeFile(root.filePath("big/Update.txt"), QByteArray(10 * 1024 * 1024, 'u'));
    writeFile(root.filePath("binary/Update.txt"), randomBytes(5000));
    QDir(root.path()).mkpath("without");
    ServerProcess web("http_server.py", {root.path()});
    ASSERT_GT(web.port(), 0);
    const std::string base = "http://" + web.base().toStdString();

    struct Case {
        const char* name;
        std::string url;
        MarkerStatus expected;
    };
    const Case cases[] = {
        {"present", base + "/with/Update.txt", MarkerStatus::Available},
        {"empty marker", base + "/empty/Update.txt", MarkerStatus::Available},
        {"10 MB marker", base + "/big/Update.txt", MarkerStatus::Available},
        {"binary marker", base + "/binary/Update.txt", MarkerStatus::Available},
        {"absent", base + "/without/Update.txt", MarkerStatus::NotAvailable},
        {"five redirects", base + "/r/5/with/Update.txt", MarkerStatus::Available},
        {"six redirects", base + "/r/6/with/Update.txt", MarkerStatus::NotAvailable},
        {"redirect to ftp", base + "/toftp/with/Update.txt", MarkerStatus::NotAvailable},
        {"not http", "file://" + root.filePath("with/Update.txt").toStdString(), MarkerStatus::NotAvailable},
        {"no server", "http://127.0.0.1:" + std::to_string(closedPort()) + "/Update.txt", MarkerStatus::NotAvailable},
    };
    for (const auto& c : cases) EXPECT_EQ(checkMarker(c.url, kPatientMarkerLimits).status, c.expected) << c.name;
}

TEST(MarkerCheck, AServerThatNeverAnswersEndsAtTheTimeLimit) {
    SilentServer silent;
    ASSERT_GT(silent.port(), 0);
    const MarkerResult r =
        checkMarker("http://127.0.0.1:" + std::to_string(silent.port()) + "/Update.txt", {1000, 1500});
    EXPECT_EQ(r.status, MarkerStatus::TimedOut);
    EXPECT_FALSE(r.detail.empty());
}

// ------------------------------------------------------------ FTP download

namespace {

struct FtpSite {
    QTemporaryDir root, local;
    QString user = randomWord(), password = randomWord(16);
    QByteArray program = randomBytes(300000);
    SigningKey maker;
    std::unique_ptr<ServerProcess> server;

    explicit FtpSite(bool withSignature = true, int cutAfter = -1) {
        writeFile(root.filePath("www/Harvel"), program);
        if (withSignature) writeFile(root.filePath("www/Harvel.sig"), maker.sign(program));
        QStringList args{root.path(), user, password};
        if (cutAfter >= 0) args << QString::number(cutAfter);
        server = std::make_unique<ServerProcess>("ftp_server.py", args);
    }
    DownloadRequest request(const std::string& remote = "/www/Harvel", const QString& pass = {}) const {
        return {*ftpUrl("ftp://" + server->base().toStdString(), remote), user.toStdString(),
                (pass.isEmpty() ? password : pass).toStdString(), local.filePath("HarvelX.part").toStdString(),
                kPatientFtpLimits};
    }
    QString part() const { return local.filePath("HarvelX.part"); }
};

struct Transfer {
    std::vector<TransferEvent> events;
    DownloadResult result;
    std::vector<TransferState> states() const {
        std::vector<TransferState> out;
        for (const auto& e : events) out.push_back(e.state);
        return out;
    }
};

Transfer download(const DownloadRequest& request) {
    Transfer run;
    std::atomic<bool> cancelled{false};
    run.result = runDownload(request, [&](const TransferEvent& e) { run.events.push_back(e); }, cancelled);
    return run;
}

}  // namespace

TEST(FtpDownloadRun, AGoodDownloadPassesTheStatesInOrderAndKeepsThePartFile) {
    FtpSite site;
    ASSERT_GT(site.server->port(), 0);
    const Transfer run = download(site.request());
    const auto states = run.states();
    ASSERT_GE(states.size(), 12u);
    using enum TransferState;
    EXPECT_EQ(std::vector<TransferState>(states.begin(), states.begin() + 6),
              (std::vector<TransferState>{ResolvingHost, HostResolved, Connecting, Connected, ReceivingResponse,
                                          ResponseReceived}));
    EXPECT_EQ(std::vector<TransferState>(states.end() - 3, states.end()),
              (std::vector<TransferState>{Disconnecting, Disconnected, Completed}));
    // Every command is requested, sent and answered in that order.
    for (std::size_t i = 6; i + 3 < states.size(); ++i) {
        if (states[i] != TransferState::Requesting) continue;
        EXPECT_EQ(states[i + 1], TransferState::RequestSent);
        EXPECT_EQ(states[i + 2], TransferState::ReceivingResponse);
    }
    for (TransferState s : states) EXPECT_TRUE(s >= ResolvingHost && s <= Completed && s != Error);
    EXPECT_EQ(run.events.back().responseText, "226 Transfer complete.");
    ASSERT_TRUE(run.result.completed);
    EXPECT_EQ(readFile(site.part()), site.program);
    ASSERT_TRUE(run.result.signature);
    EXPECT_EQ(QByteArray::fromStdString(*run.result.signature), site.maker.sign(site.program));
    for (const auto& e : run.events) {
        EXPECT_EQ(e.responseText.find(site.password.toStdString()), std::string::npos);
        EXPECT_EQ(e.responseCode.find(site.password.toStdString()), std::string::npos);
    }
}

TEST(FtpDownloadRun, FailuresEndInTheErrorStateAndLeaveNoFile) {
    struct Case {
        const char* name;
        bool withSignature;
        int cutAfter;
        const char* remote;
        bool wrongPassword;
        const char* code;  // the error line's code; nullptr: any
    };
    const Case cases[] = {
        {"refused login", true, -1, "/www/Harvel", true, "530"},
        {"missing file", true, -1, "/www/Nothing", false, "550"},
        {"connection cut", true, 120000, "/www/Harvel", false, nullptr},
    };
    for (const auto& c : cases) {
        FtpSite site(c.withSignature, c.cutAfter);
        ASSERT_GT(site.server->port(), 0) << c.name;
        const Transfer run = download(site.request(c.remote, c.wrongPassword ? "wrong" + site.password : QString()));
        ASSERT_FALSE(run.events.empty()) << c.name;
        EXPECT_EQ(run.events.back().state, TransferState::Error) << c.name;
        if (c.code) {
            EXPECT_EQ(run.events.back().responseCode, c.code) << c.name;
        }
        EXPECT_FALSE(run.events.back().responseText.empty()) << c.name;
        EXPECT_FALSE(run.result.completed) << c.name;
        EXPECT_FALSE(QFile::exists(site.part())) << c.name;
        EXPECT_TRUE(QDir(site.local.path()).isEmpty()) << c.name;
    }
}

TEST(FtpDownloadRun, AMissingSignatureStillCompletesTheTransferWithoutOne) {
    FtpSite site(false);
    ASSERT_GT(site.server->port(), 0);
    const Transfer run = download(site.request());
    EXPECT_EQ(run.events.back().state, TransferState::Completed);
    EXPECT_TRUE(run.result.completed);
    EXPECT_FALSE(run.result.signature);
    EXPECT_EQ(readFile(site.part()), site.program);
}

TEST(FtpDownloadRun, AnUnwritablePartFileIsAnErrorBeforeAnyConnection) {
    FtpSite site;
    DownloadRequest request = site.request();
    request.partPath = "/proc/HarvelX.part";
    const Transfer run = download(request);
    EXPECT_EQ(run.states(), (std::vector<TransferState>{TransferState::ResolvingHost, TransferState::Error}));
}

// ------------------------------------------------------------ server replies

TEST(PasswordMask, EveryOccurrenceIsMaskedWhateverThePasswordsLength) {
    struct Case {
        const char* password;
        const char* text;
        const char* masked;
    };
    const Case cases[] = {
        {"q", "530 q is wrong for q", "530 * is wrong for *"},
        {"q7", "331 q7q7 q", "331 **** q"},
        {"abc", "230 abcabc", "230 ******"},
        {"aa", "aaa", "**a"},
        {"s3cr3t-s3cr3t-16", "530 user s3cr3t-s3cr3t-16 refused", "530 user **************** refused"},
        {"", "230 Login successful.", "230 Login successful."},
    };
    for (const auto& c : cases) EXPECT_EQ(maskedPassword(c.text, c.password), c.masked) << c.password;
}

TEST(ReplyReader, RepliesAreReadFromAnyPiecesAndMultiLineRepliesEndAtTheirLastLine) {
    const std::string conversation = "220 Welcome\r\n230-Hello\r\n230-more\r\n230 Done\r\n257\r\n";
    // Whole, and in pieces of every size.
    for (std::size_t piece = 1; piece <= conversation.size(); ++piece) {
        std::vector<ReplyReader::Step> steps;
        std::vector<std::string> replies;
        const ReplyReader* self = nullptr;
        ReplyReader reader([&](ReplyReader::Step s) {
            steps.push_back(s);
            if (s == ReplyReader::Step::Received) replies.push_back(self->code() + "|" + self->text());
        });
        self = &reader;
        for (std::size_t at = 0; at < conversation.size(); at += piece)
            reader.feed(std::string_view(conversation).substr(at, piece));
        using S = ReplyReader::Step;
        EXPECT_EQ(steps, (std::vector<S>{S::Connected, S::Receiving, S::Received, S::Receiving, S::Received,
                                         S::Receiving, S::Received}))
            << piece;
        EXPECT_EQ(replies, (std::vector<std::string>{"220|Welcome", "230|Done", "257|"})) << piece;
    }
}

// The transfer library: only a library of this build at the given path
// gives its functions, and those work as the ones linked here do.
TEST(TransferLibrary, OnlyThisBuildsLibraryAtThePathGivesItsFunctions) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    EXPECT_EQ(loadTransferLibrary(folder + kTransferLibraryName), nullptr);  // no such file
    writeFile(dir.filePath(kTransferLibraryName), "not a shared object");
    EXPECT_EQ(loadTransferLibrary(folder + kTransferLibraryName), nullptr);
    EXPECT_EQ(loadTransferLibrary(kTransferLibraryName), nullptr);  // never searched for

    const TransferFunctions* functions = loadTransferLibrary(HARVEL_TRANSFER_LIBRARY);
    ASSERT_NE(functions, nullptr);
    EXPECT_EQ(functions->interfaceVersion, kTransferInterfaceVersion);
    EXPECT_EQ(functions->verifyFile(HARVEL_TRANSFER_LIBRARY, std::string(64, 'x'), std::nullopt), Verdict::NoKey);
    EXPECT_EQ(functions->checkMarker("ftp://127.0.0.1/Update.txt", {}, nullptr).status, MarkerStatus::NotAvailable);
    // The program loads it from its own folder.
    EXPECT_NE(transferFunctions(), nullptr);
}

// ------------------------------------------------------------ marker answers

TEST(MarkerAnswer, StatusLines) {
    const std::pair<const char*, int> cases[] = {
        {"HTTP/1.1 200 OK\r\n", 200}, {"HTTP/1.0 404 Not Found", 404}, {"HTTP/2 204\r\n", 204},
        {"HTTP/1.1 200", 200},         {"HTtP/1.1 200 OK", -1},         {"HTTP/en", -1},
        {"HTTP/1.1 20 OK", -1},        {"HTTP/1.1 2000", -1},           {"HTTP/1.1  200", -1},
        {"", -1},
    };
    for (const auto& [line, status] : cases) EXPECT_EQ(statusOfLine(line), status) << line;
}

TEST(MarkerAnswer, OnlyA2xxAnswerSaysAvailable) {
    struct Case {
        const char* answer;
        MarkerStatus expected;
    };
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", MarkerStatus::Available},
        {"HTTP/1.1 204 No Content\r\n\r\n", MarkerStatus::Available},
        {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", MarkerStatus::NotAvailable},
        {"HTTP/1.1 301 Moved\r\nLocation: /Update.txt\r\nContent-Length: 0\r\n\r\n",
         MarkerStatus::NotAvailable},  // to itself, more often than redirects are followed
        {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\ncut", MarkerStatus::NotAvailable},
        {"not an answer at all", MarkerStatus::NotAvailable},
        {"HTtP/en\r\n\r\nok", MarkerStatus::NotAvailable},  // libcurl reads it as "200"
        {"HTTP/1.1 2000 OK\r\n\r\n", MarkerStatus::NotAvailable},
        {"HTTP/x\r\nA: b\r\nHTTP/1.1 200 OK\r\n\r\n", MarkerStatus::NotAvailable},  // a header is no status line
        {"", MarkerStatus::NotAvailable},
    };
    for (const auto& c : cases) {
        harvel::test::AnsweringSocket server;
        const std::string answer = c.answer;
        const MarkerResult r = checkMarker(server.url(), kPatientMarkerLimits, nullptr,
                                           [&] { server.answer(answer.data(), answer.size()); });
        EXPECT_EQ(r.status, c.expected) << c.answer << " / " << r.detail;
    }
}
