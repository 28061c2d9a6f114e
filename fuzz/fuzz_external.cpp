// Any bytes as a call a page makes on window.external: the first byte picks
// a member (or, past the known ones, the bytes up to the first NUL are the
// member's name), the rest is the call's arguments as the page's script
// sends them. Decoding and answering never crash; every call is answered
// once, with a value or a failure.
#include <QCoreApplication>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "config/story.h"
#include "externalmembers.h"
#include "storage/errors.h"
#include "ui/hostbrowser.h"
#include "ui/hostexternal.h"
#include "ui/userforms.h"
#include "viewerimage.h"

using namespace tutorel;

namespace {

// Browser stub with a fixed address, a fixed name and ready state 4, whose navigation calls do
// nothing, so WebBrowser members answer without loading anything.
struct Browser : BrowserControl {
    QString locationUrl() const override { return "mfs:\\index.htm"; }
    QString locationName() const override { return "Index"; }
    int readyState() const override { return 4; }
    void navigateTo(const QString&) override {}
    void navigateFor(const QString&, const QString&) override {}
    void goBack() override {}
    void goForward() override {}
    void goHome() override {}
    void refresh() override {}
    void stopLoading() override {}
};

// Form stub that keeps position, size and caption in fields, so a value set through a UserForm
// member is read back by the matching getter.
struct Form : UserFormControl {
    Browser browser;
    int left = 0, top = 0, width = 100, height = 100;
    QString caption;
    int formLeft() const override { return left; }
    int formTop() const override { return top; }
    int formWidth() const override { return width; }
    int formHeight() const override { return height; }
    QString formCaption() const override { return caption; }
    void setFormLeft(int value) override { left = value; }
    void setFormTop(int value) override { top = value; }
    void setFormWidth(int value) override { width = value; }
    void setFormHeight(int value) override { height = value; }
    void setFormCaption(const QString& value) override { caption = value; }
    void closeForm() override {}
    BrowserControl& formBrowser() override { return browser; }
};

// Reads a file shipped in the source tree's viewer/system folder; empty when it cannot be opened.
QByteArray shipped(const char* name) {
    QFile file(QStringLiteral(HARVEL_SOURCE_DIR "/viewer/system/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The window that external calls act on: an image holding the shipped Story.xml and Forms.xml, and
// the story read from that image.
struct Window : ExternalHostWindow {
    std::unique_ptr<Mfs> image;
    std::unique_ptr<Story> pages;
    Browser browser;
    Form form;
    Window() {
        const QByteArray story = shipped("Story.xml");
        image = imageWithFile(StoryLine::fileName, reinterpret_cast<const std::uint8_t*>(story.constData()),
                              std::size_t(story.size()));
        const QByteArray forms = shipped("Forms.xml");
        image->session().createFile("\\Forms.xml", 0, false)->setData(forms);
        pages = std::make_unique<Story>(*image);
    }
    Story& story() override { return *pages; }
    void showCurrentPage() override {}
    QString browserPage() const override { return "\\index.htm"; }
    void syncStoryWithBrowser() override {}
    BrowserControl& mainBrowser() override { return browser; }
    void requestClose() override {}
    // Reports the form shown and then closed at once, so a user form never waits for a user.
    void runUserForm(const UserFormDefinition&, const std::function<void(UserFormControl*)>& shown) override {
        shown(&form);
        shown(nullptr);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Application, window and forms are static: they are built on the first input and shared by
    // every later one, so form fields set by one input carry into the next.
    static int argc = 1;
    static char name[] = "fuzz_external";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Window window;
    static const UserForms forms = UserForms::fromImage(*window.image, "\\Forms.xml");
    // An empty input has no selector byte.
    if (size == 0) return 0;
    const char* bytes = reinterpret_cast<const char*>(data) + 1;
    std::size_t left = size - 1;
    QString member;
    // For example, a first byte of 5 picks Story.Next; a byte of 28 or more, past the table, takes
    // the name from the following bytes.
    if (data[0] < std::size(fuzzing::kExternalMembers)) {
        member = QString::fromLatin1(fuzzing::kExternalMembers[data[0]]);
    } else {
        std::size_t end = 0;
        while (end < left && bytes[end] != 0) ++end;
        member = QString::fromUtf8(bytes, qsizetype(end));
        // The NUL is skipped along with the name; with no NUL, all remaining bytes are the name
        // and no arguments are left.
        const std::size_t skip = end < left ? end + 1 : end;
        bytes += skip;
        left -= skip;
    }
    HostExternal external(forms, window);
    int answers = 0;
    external.call(
        member, QByteArray(bytes, qsizetype(left)),
        [&](const ExternalResult& result) {
            ++answers;
            (void)result.toJson();
        },
        QStringLiteral("mfs"));
    // Runs pending events so that an answer delivered through the event queue is counted.
    QCoreApplication::processEvents();
    // No answer, or a second one, ends the run as a finding.
    if (answers != 1) std::abort();
    return 0;
}
