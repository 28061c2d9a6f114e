// The toolbar built from a toolbar file of the system image: buttons, their
// kinds and pictures, the menus, and the clicks reported by kind.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "config/image.h"
#include "config/toolbuttons.h"
#include "pictures.h"
#include "toolbarfile.h"
#include "ui/viewertoolbar.h"

using namespace tutorel;

using support::imageWith;
using test::pictureFile;

namespace {


// Only the toolButtons path is set; every other window setting keeps its default, so each test
// varies just the toolbar file it names.
WindowSettings namingToolbar(const char* path) {
    WindowSettings settings;
    settings.toolButtons = QString::fromUtf8(path);
    return settings;
}

// The pictures are 24×24, smaller than the 60×46 buttons. Captions are shown and the buttons are
// flat, which the look checks below rely on.
ToolbarOptions look() {
    ToolbarOptions options;
    options.imageWidth = 24;
    options.imageHeight = 24;
    options.buttonWidth = 60;
    options.buttonHeight = 46;
    options.showCaption = true;
    options.flat = true;
    options.textColor = 0x00007F;
    return options;
}

// The full toolbar file sits beside five picture files. Two are readable bitmaps of different
// sizes, one is a bitmap holding only text, one is a metafile, and one is a JPEG reached through a
// forward-slash path.
std::unique_ptr<Mfs> fullImage() {
    return imageWith({{"\\toolbar\\ToolButtons.xml", kFullToolbar},
                      {"\\toolbar\\pics\\next.bmp", pictureFile(24, 24)},
                      {"\\toolbar\\pics\\big.bmp", pictureFile(40, 30)},
                      {"\\toolbar\\pics\\broken.bmp", "BM not really a bitmap"},
                      {"\\toolbar\\pics\\drawing.wmf", "\xD7\xCD\xC6\x9A metafile"},
                      {"\\toolbar\\pics\\photo.jpg", pictureFile(24, 24, "JPEG", Qt::red)}});
}

// The toolbar of a window, built from the full file.
struct BuiltToolbar {
    // Members are built in declaration order: the window, then the bar it owns, then the toolbar
    // over both, then the image. The constructor body can therefore build from all of them. The
    // bar is deleted by the window, its Qt parent.
    QMainWindow window;
    QToolBar* bar = new QToolBar(&window);
    ViewerToolbar toolbar{bar, &window};
    std::unique_ptr<Mfs> image = fullImage();
    // The toolbar path starts at the image root. Building leaves the session's current folder at
    // the toolbar folder, which the first test checks.
    BuiltToolbar() { toolbar.build(namingToolbar("\\toolbar\\ToolButtons.xml"), look(), *image); }
};

}  // namespace

class ToolbarTest : public QObject {
    Q_OBJECT

private slots:
    void buildsEveryButtonInFileOrder() {
        BuiltToolbar built;
        ViewerToolbar& toolbar = built.toolbar;
        QToolBar* bar = built.bar;
        const auto& image = built.image;

        // Kind 0 stays in the list as a separator and the unknown kind 99 is kept as a button, so
        // the nineteen entries match the nineteen Btn elements.
        const std::vector<std::uint8_t> kinds = {3, 4, 5, 6, 0, 7, 8, 1, 2, 12, 11, 13, 14, 15, 16, 17, 9, 10, 99};
        QCOMPARE(toolbar.buttonKinds(), kinds);
        QStringList captions;
        // Index 4 is the Kind=0 entry; its caption "ignored" is dropped, so its text is empty.
        for (int i = 0; i < int(kinds.size()); ++i) captions << toolbar.buttonAction(i)->text();
        QCOMPARE(captions, (QStringList{"First", "Prior", "Next", "Last", "", "Chapter back", "Chapter on", "Back",
                                        "Forward", "Search", "Text size", "Favourites", "Print", "Copy", "Refresh",
                                        "Home", "About", "Close", "Nothing"}));
        QVERIFY(toolbar.buttonAction(4)->isSeparator());
        // The tool tip repeats the caption.
        QCOMPARE(toolbar.buttonAction(2)->toolTip(), QStringLiteral("Next"));
        // The picture folder is the toolbar file's folder.
        QCOMPARE(image->session().currentFolder()->name(), QStringLiteral("toolbar"));

        // Pictures: cut to the image size; the corner colour is transparent;
        // what Qt cannot decode (a broken bitmap, a metafile) is a null
        // picture, and its buttons are text-only.
        QCOMPARE(toolbar.images().size(), std::size_t(5));
        // Index 1 is the second Img, the one named print; big.bmp is 40×30 and is cut to 24×24.
        QCOMPARE(toolbar.images()[1].size(), QSize(24, 24));
        const QImage next = toolbar.images()[0].toImage();
        // The corner pixel of next.bmp turns fully transparent, while its interior keeps the drawn
        // blue.
        QCOMPARE(qAlpha(next.pixel(0, 0)), 0);
        QCOMPARE(next.pixelColor(5, 5), QColor(Qt::blue));
        // Indexes 2 and 3 are broken.bmp and drawing.wmf. They keep their slots as null pictures,
        // so later indexes still follow file order.
        QVERIFY(toolbar.images()[2].isNull());
        QVERIFY(toolbar.images()[3].isNull());
        // MaskColor (red in the lowest byte: $FF0000 is blue) names the colour.
        QCOMPARE(qAlpha(toolbar.images()[1].toImage().pixel(8, 8)), 0);
        // The interior of big.bmp at (8, 8) is blue, the named mask colour, and becomes
        // transparent. Its corner is not blue and stays opaque.
        QCOMPARE(qAlpha(toolbar.images()[1].toImage().pixel(0, 0)), 255);
        // photo.jpg, named with a forward slash, decodes.
        QVERIFY(!toolbar.images()[4].isNull());
        QVERIFY(!toolbar.buttonAction(2)->icon().isNull());
        // Prior names no Image, so it has no icon. Back and Forward name the null pictures and end
        // up without one too.
        QVERIFY(toolbar.buttonAction(1)->icon().isNull());
        QVERIFY(toolbar.buttonAction(7)->icon().isNull());
        QVERIFY(toolbar.buttonAction(8)->icon().isNull());

        // The look: sizes, captions, flat style.
        QToolButton* nextButton = toolbar.button(2);
        QVERIFY(nextButton);
        // The button takes buttonWidth × buttonHeight from look(), not the picture size.
        QCOMPARE(nextButton->size(), QSize(60, 46));
        QVERIFY(nextButton->autoRaise());
        QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        // For textColor 0x00007F the low byte 0x7F is read as red, giving QColor(127, 0, 0).
        QCOMPARE(nextButton->palette().color(QPalette::ButtonText), QColor(0x7F, 0, 0));

        // The three menus hang on their buttons.
        QCOMPARE(toolbar.button(10)->menu(), toolbar.fontSizeMenu());
        // Buttons 10 and 11 are Text size and Favourites. Print, at 12, is also reachable as
        // printButton so print sections can later hang a menu on it.
        QCOMPARE(toolbar.button(11)->menu(), toolbar.bookMarksMenu());
        QCOMPARE(toolbar.printButton(), toolbar.button(12));
        // Each Mark child of the Favourites button becomes one menu item, with its url as the tool
        // tip.
        QCOMPARE(toolbar.bookMarksMenu()->actions().size(), 2);
        QCOMPARE(toolbar.bookMarksMenu()->actions()[1]->toolTip(), QStringLiteral("https://example.org/"));
        // A file that loaded leaves the bar shown; hiddenWithoutAToolbarFile checks the opposite.
        QVERIFY(!bar->isHidden());
    }

    void reportsClicksByKind() {
        BuiltToolbar built;
        ViewerToolbar& toolbar = built.toolbar;
        QSignalSpy clicked(&toolbar, &ViewerToolbar::buttonClicked);
        QSignalSpy searched(&toolbar, &ViewerToolbar::searchRequested);
        QSignalSpy marked(&toolbar, &ViewerToolbar::bookMarkChosen);
        QSignalSpy zoomed(&toolbar, &ViewerToolbar::zoomChosen);
        // Triggers every action once, the separator included, in file order.
        for (int i = 0; i < int(toolbar.buttonKinds().size()); ++i) toolbar.buttonAction(i)->trigger();
        QList<int> kinds;
        for (const auto& call : clicked) kinds << call.first().toInt();
        // Separators, the text size, the favourites and search report no kind.
        QCOMPARE(kinds, (QList<int>{3, 4, 5, 6, 7, 8, 1, 2, 14, 15, 16, 17, 9, 10, 99}));
        // The Search button, kind 12, emits searchRequested once instead of buttonClicked.
        QCOMPARE(searched.size(), 1);

        toolbar.bookMarksMenu()->actions()[0]->trigger();
        toolbar.bookMarksMenu()->actions()[1]->trigger();
        QCOMPARE(marked.size(), 2);
        // Each emission carries the url and the NewWindow flag; Contents has no NewWindow
        // attribute, so its flag is false.
        QCOMPARE(marked[0], (QList<QVariant>{QStringLiteral("mfs:\\contents.htm"), false}));
        QCOMPARE(marked[1], (QList<QVariant>{QStringLiteral("https://example.org/"), true}));

        // The zoom starts at 2, the index of mnuFS_Medium in sizeNames.
        QCOMPARE(toolbar.zoom(), 2);
        const QStringList sizeNames = {"mnuFS_ExtraSmall", "mnuFS_Small", "mnuFS_Medium", "mnuFS_Large",
                                       "mnuFS_ExtraLarge"};
        // Going down from 4 makes every trigger change the level, so the spy counts one emission
        // per item: five in all, the last being 0.
        for (int level = 4; level >= 0; --level) {
            // Menu items are found by object name, not by caption.
            auto* item = toolbar.fontSizeMenu()->findChild<QAction*>(sizeNames[level]);
            QVERIFY(item);
            item->trigger();
            QCOMPARE(toolbar.zoom(), level);
        }
        QCOMPARE(zoomed.size(), 5);
        QCOMPARE(zoomed.last().first().toInt(), 0);
    }

    void printSectionsSwitchThePrintButton() {
        BuiltToolbar built;
        ViewerToolbar& toolbar = built.toolbar;
        QSignalSpy chosen(&toolbar, &ViewerToolbar::printSectionChosen);
        // With no sections the print button carries no menu.
        toolbar.setPrintSections({});
        QCOMPARE(toolbar.printButton()->menu(), nullptr);
        // Two sections attach printMenu with one item each, in the given order; triggering the
        // second emits its id.
        toolbar.setPrintSections({"firstPage", "secondPage"});
        QCOMPARE(toolbar.printButton()->menu(), toolbar.printMenu());
        QCOMPARE(toolbar.printMenu()->actions().size(), 2);
        toolbar.printMenu()->actions()[1]->trigger();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toString(), QStringLiteral("secondPage"));
    }

    // Three ways the file is absent: no toolButtons value, a path the image lacks, and a path that
    // names a folder.
    void hiddenWithoutAToolbarFile_data() {
        QTest::addColumn<QString>("toolButtons");
        QTest::newRow("no attribute") << QString();
        QTest::newRow("file the image lacks") << QStringLiteral("\\missing.xml");
        QTest::newRow("a folder") << QStringLiteral("\\toolbar");
    }
    void hiddenWithoutAToolbarFile() {
        QFETCH(QString, toolButtons);
        QMainWindow window;
        auto* bar = new QToolBar(&window);
        ViewerToolbar toolbar(bar, &window);
        const auto image = fullImage();
        // The full image is still present, so only the named path decides; the bar ends hidden and
        // no kinds are recorded.
        toolbar.build(namingToolbar(toolButtons.toUtf8().constData()), look(), *image);
        QVERIFY(bar->isHidden());
        QVERIFY(toolbar.buttonKinds().empty());
    }

    // Each row names one Img path and the exact text the build must fail with.
    void badFilesFailWithTheirText_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("failure");
        QTest::newRow("unknown extension") << "pic.png" << "Unknown picture file extension (.png)";
        // With no dot the extension is empty and shows as "(.)". pic.png exists and is a real PNG,
        // so .png is refused by its extension alone.
        QTest::newRow("no extension") << "pic" << "Unknown picture file extension (.)";
        QTest::newRow("missing file") << "gone.bmp" << "File \"gone.bmp\" not found";
        // small.bmp is 23 wide, one pixel under the 24×24 image size; larger pictures are cut
        // instead.
        QTest::newRow("smaller than the image size") << "small.bmp" << "Invalid toolbar image size";
    }
    void badFilesFailWithTheirText() {
        QFETCH(QString, picture);
        QFETCH(QString, failure);
        // The row supplies the file's one picture path; Kind=5 is written unquoted, as in the full
        // toolbar file.
        const std::string text = "<T><Images><Img Path=\"" + picture.toStdString() +
                                 "\"/></Images><Buttons><Btn Kind=5/></Buttons></T>";
        const auto image = imageWith({{"\\T.xml", text}, {"\\pic.png", pictureFile(24, 24, "PNG")},
                                      {"\\pic", pictureFile(24, 24)}, {"\\small.bmp", pictureFile(23, 24)}});
        QMainWindow window;
        ViewerToolbar toolbar(new QToolBar(&window), &window);
        // failureOf runs the build and returns the text of its failure. The path here has no
        // leading backslash and is still found from the root.
        QCOMPARE(QString::fromStdString(support::failureOf([&] { toolbar.build(namingToolbar("T.xml"), look(), *image); })),
                 failure);
    }

    void tenThousandButtonsAndUnknownKinds() {
        std::string text = "<T><Buttons>\n";
        // Kinds run from -20 to 279 (i % 300 - 20). Each is stored in one byte, so -20 becomes 256
        // - 20 = 236 and values above 255 wrap.
        for (int i = 0; i < 10000; ++i) text += "<Btn Kind=" + std::to_string(i % 300 - 20) + " Caption=\"b\"/>\n";
        text += "</Buttons></T>";
        const auto image = imageWith({{"\\T.xml", text}});
        QMainWindow window;
        ViewerToolbar toolbar(new QToolBar(&window), &window);
        toolbar.build(namingToolbar("\\T.xml"), look(), *image);
        // No kind is rejected: all 10000 buttons are kept.
        QCOMPARE(toolbar.buttonKinds().size(), std::size_t(10000));
        QCOMPARE(int(toolbar.buttonKinds()[0]), 256 - 20);
    }
};

QTEST_MAIN(ToolbarTest)
#include "toolbar_test.moc"
