#include <QTest>
class ToolWindowsTest : public QObject {
    Q_OBJECT
};
QTEST_MAIN(ToolWindowsTest)
#include "toolwindows_test.moc"
