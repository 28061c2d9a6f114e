#include "window/programstyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QThreadPool>
#include <QWidget>
#include <clocale>
#include <memory>
#include <utility>

#include "window/layout.h"

namespace harvel {
namespace {

class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : made_(std::make_shared<Made>(std::move(make))) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        // `size` is in device pixels here.
        return icon().pixmap(scale > 0 ? size / scale : size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    // Shared by the clones, so the icon is read once.
    struct Made {
        explicit Made(std::function<QIcon()> m) : make(std::move(m)) {}
        std::function<QIcon()> make;
        QIcon icon;
        bool done = false;
    };
    const QIcon& icon() {
        if (!made_->done) {
            made_->done = true;
            made_->icon = made_->make();
            made_->make = nullptr;
        }
        return made_->icon;
    }
    std::shared_ptr<Made> made_;
};

}  // namespace

QIcon deferredIcon(std::function<QIcon()> make) { return QIcon(new DeferredIconEngine(std::move(make))); }

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    // An option describes the moment of the call and can't be kept.
    if (option) return QProxyStyle::standardIcon(icon, option, widget);
    QPointer<QWidget> asker(const_cast<QWidget*>(widget));
    return deferredIcon([style = QPointer<QStyle>(baseStyle()), icon, asker, hadAsker = widget != nullptr] {
        if (!style || (hadAsker && !asker)) return QIcon();
        return style->standardIcon(icon, nullptr, asker.data());
    });
}

namespace {

// Set when this program chose Qt's own event loop, so the programs it
// starts get the environment it was given.
bool choseOwnEventLoop = false;

}  // namespace

DesktopHints desktopHints(int argc, char** argv) {
    DesktopHints hints;
    hints.platformTheme = qEnvironmentVariable("QT_QPA_PLATFORMTHEME");
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray option(argv[i]);
        if (option == "-platformtheme" || option == "--platformtheme") hints.platformTheme += ':' + QString::fromLocal8Bit(argv[i + 1]);
    }
    hints.currentDesktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    hints.desktopSession = qEnvironmentVariable("DESKTOP_SESSION");
    hints.gnomeSession = qEnvironmentVariableIsSet("GNOME_DESKTOP_SESSION_ID");
    return hints;
}

bool gtkThemeMayLoad(const DesktopHints& hints) {
    if (hints.platformTheme.contains("gtk", Qt::CaseInsensitive) || hints.gnomeSession) return true;
    // The desktops on which Qt prefers its GTK theme.
    static const QStringList gtkDesktops{"gnome", "cinnamon", "pantheon", "unity", "mate", "xfce", "lxde", "budgie"};
    for (const QString& name : hints.currentDesktop.split(':', Qt::SkipEmptyParts) + QStringList{hints.desktopSession}) {
        QString desktop = name.trimmed().toLower();
        if (desktop.startsWith("x-")) desktop.remove(0, 2);
        for (const QString& gtk : gtkDesktops)
            if (desktop.startsWith(gtk)) return true;
    }
    return false;
}

void prepareApplication(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("QT_NO_GLIB") || gtkThemeMayLoad(desktopHints(argc, argv))) return;
    qputenv("QT_NO_GLIB", "1");
    choseOwnEventLoop = true;
}

void setUpApplication() {
    if (std::exchange(choseOwnEventLoop, false)) qunsetenv("QT_NO_GLIB");
    QApplication::setStyle(new ProgramStyle);
    // One font for the whole program: menus and messages in the window's own.
    QApplication::setFont(layout::fontOf(8.25));
    // Qt splits a large fill over the global pool's threads. The window's
    // fills are small, and making a thread costs more than filling: one
    // helper thread serves them all.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    // The application object has set the C library's locale from the
    // desktop's language; the program's numbers keep their point whatever
    // it is, also where a library formats or reads one with the C library.
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace harvel
